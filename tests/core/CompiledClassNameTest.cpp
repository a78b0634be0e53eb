#include "core/TypeName.h"
#include "core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

struct _LeadingUnderscore {};

namespace Quarvel {
namespace CompiledNames {
struct Outer {
    struct Inner {
        struct Deepest {};
    };
};
struct Digits10InTheMiddle2 {};
inline namespace Version1 {
struct InInline {};
} // namespace Version1
template <class T, class U = Outer>
struct WithDefault {};
namespace {
struct Hidden {};
} // namespace
} // namespace CompiledNames
} // namespace Quarvel

namespace {

using namespace Quarvel;

struct NameRow {
    std::string_view compiled;
    const std::type_info* type;
    bool plain; // a name the compiler may make
};

template <class T>
NameRow Row(bool plain) {
    return {CompiledClassName<T>(), &typeid(T), plain};
}

TEST(CompiledClassName, IsTheRunTimeNameOrLeavesItToTheRunTime) {
    struct Local {
        struct Nested {};
    };
    const std::vector<NameRow> rows = {
        Row<_LeadingUnderscore>(true),
        Row<CompiledNames::Outer>(true),
        Row<CompiledNames::Outer::Inner::Deepest>(true),
        Row<CompiledNames::Digits10InTheMiddle2>(true),
        Row<CompiledNames::InInline>(true), // the inline namespace is part of the name
        Row<CompiledNames::WithDefault<CompiledNames::Outer>>(false), // the default argument is too
        Row<CompiledNames::Hidden>(false),
        Row<Local>(false),
        Row<Local::Nested>(false),
        Row<std::string>(false),
        Row<int>(true),
    };
    for (const NameRow& row : rows) {
        SCOPED_TRACE(FullClassName(*row.type));
        if (!row.compiled.empty()) {
            EXPECT_EQ(row.compiled, FullClassName(*row.type));
        }
#if defined(__GNUC__) && !defined(__clang__)
        EXPECT_EQ(!row.compiled.empty(), row.plain);
#else
        EXPECT_TRUE(row.compiled.empty());
#endif
    }
}

} // namespace
