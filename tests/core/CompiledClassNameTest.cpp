/*
 * Checks the class names that CompiledClassName yields against the run-time names from
 * FullClassName. The types declared first give the shapes a name can take: nested, in an inline or
 * unnamed namespace, or a template with various arguments. Row ties one type's compiled name to
 * its type_info and to a flag that says whether a name is expected, and the test walks the table
 * of rows, so a new shape takes one declaration and one row.
 */
#include "core/TypeName.h"
#include "core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cstddef>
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
// The Itanium mangling puts a part's length before it, 20Digits10InTheMiddle2 here, so the 10
// inside the name must not be read as another length.
struct Digits10InTheMiddle2 {};
inline namespace Version1 {
struct InInline {};
} // namespace Version1
template <class T, class U = Outer>
struct WithDefault {};
template <class T>
struct Box {};
struct Holder {
    template <class T>
    struct Member {};
};
template <class T>
struct Scope {
    template <class U>
    struct Member {};
};
template <int N>
struct Numbered {};
template <class... T>
struct Many {};
namespace {
struct Hidden {};
} // namespace
} // namespace CompiledNames
} // namespace Quarvel

namespace {

using namespace Quarvel;

struct NameRow {
    // Empty when the name is left to the run time. The view is read after Row has returned, so it
    // must refer to characters that outlive that call.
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
        Row<CompiledNames::Hidden>(false),
        Row<Local>(false),
        Row<Local::Nested>(false),
        Row<int>(false),
        Row<std::nullptr_t>(false), // spelled as its alias
        // Templates over classes of plain names.
        Row<CompiledNames::Box<CompiledNames::Outer::Inner>>(true),
        Row<CompiledNames::WithDefault<CompiledNames::Outer>>(true), // the default argument is named too
        Row<CompiledNames::WithDefault<CompiledNames::InInline, CompiledNames::Outer::Inner>>(true),
        Row<CompiledNames::Many<CompiledNames::Outer, CompiledNames::Outer, _LeadingUnderscore>>(true),
        Row<CompiledNames::Holder::Member<CompiledNames::Outer>>(true),
        Row<CompiledNames::Scope<CompiledNames::Outer>::Member<CompiledNames::Outer>>(false),
        Row<CompiledNames::Box<CompiledNames::Box<CompiledNames::Outer>>>(false),
        Row<CompiledNames::Box<CompiledNames::Hidden>>(false),
        Row<CompiledNames::Box<const CompiledNames::Outer>>(false),
        Row<CompiledNames::Box<int>>(false),
        Row<CompiledNames::Box<std::nullptr_t>>(false),
        Row<CompiledNames::Box<Local>>(false),
        Row<CompiledNames::Many<>>(false),
        Row<CompiledNames::Numbered<3>>(false),
        Row<std::string>(false),
    };
    for (const NameRow& row : rows) {
        SCOPED_TRACE(FullClassName(*row.type));
        if (!row.compiled.empty()) {
            EXPECT_EQ(row.compiled, FullClassName(*row.type));
        }
#if defined(__GNUC__) && !defined(__clang__)
        // The flag is checked both ways: a plain row without a name fails, and so does a row
        // marked false that yields one, even if that name is correct.
        EXPECT_EQ(!row.compiled.empty(), row.plain);
#else
        EXPECT_TRUE(row.compiled.empty());
#endif
    }
}

} // namespace
