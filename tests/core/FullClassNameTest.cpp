/*
 * Checks FullClassName against the demangler for plain, nested, template, anonymous and library
 * classes and for a built-in type. Each result must equal the demangled name with "::" read as
 * ".", and also the literal text where a case gives one.
 */
#include "core/TypeName.h"
#include "core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

struct GlobalPlainClass {};

namespace Quarvel {
namespace NameFixtures {
struct Outer {
    struct Inner {
        struct Deepest {};
    };
};
template <class T>
struct Box {};
// Sixteen characters with digits among them: Itanium-style mangling writes the length in front as
// two digits, which must not be confused with the digits of the name.
struct Name10CharsLongX {};
} // namespace NameFixtures
namespace {
struct Hidden {};
} // namespace
} // namespace Quarvel

namespace {

using namespace Quarvel;

// What the name is through the demangler alone: "::" read as ".".
std::string ThroughDemangler(const std::type_info& type) {
    std::string name = Demangle(type.name()), out;
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a pair of colons becomes a dot, and the extra step over the second keeps it out:
        // "A::B" gives "A.B". A lone colon is copied as it is.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

struct NameCase {
    const std::type_info* type;
    // Null where the spelling depends on the standard library in use, as for std::string; then the
    // demangler comparison alone applies.
    const char* expected;
};

TEST(FullClassName, NamesEveryKindOfClassAsTheDemanglerDoes) {
    const std::vector<NameCase> cases = {
        {&typeid(GlobalPlainClass), "GlobalPlainClass"},
        {&typeid(NameFixtures::Outer), "Quarvel.NameFixtures.Outer"},
        {&typeid(NameFixtures::Outer::Inner::Deepest), "Quarvel.NameFixtures.Outer.Inner.Deepest"},
        {&typeid(NameFixtures::Name10CharsLongX), "Quarvel.NameFixtures.Name10CharsLongX"},
        {&typeid(NameFixtures::Box<int>), "Quarvel.NameFixtures.Box<int>"},
        {&typeid(NameFixtures::Box<NameFixtures::Outer::Inner>), "Quarvel.NameFixtures.Box<Quarvel.NameFixtures.Outer.Inner>"},
        {&typeid(Hidden), "Quarvel.(anonymous namespace).Hidden"},
        {&typeid(std::string), nullptr},
        {&typeid(std::map<int, GlobalPlainClass>), nullptr},
        {&typeid(int), "int"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.type->name());
        EXPECT_EQ(FullClassName(*c.type), ThroughDemangler(*c.type));
        if (c.expected != nullptr) {
            EXPECT_EQ(FullClassName(*c.type), c.expected);
        }
    }
}

} // namespace
