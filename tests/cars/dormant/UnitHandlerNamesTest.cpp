// The validator's lists of AI handler, skill action and status-effect handler names are the
// classes the game registers.
#include "app/GameInstall.h"
#include "cars/dormant/AStatusEffectHandler.h"
#include "cars/dormant/ASkillAction.h"
#include "cars/dormant/AUnitAIHandler.h"
#include "cars/dormant/HandlerClassRegistry.h"
#include "core/TypeRegistry.h"
#include "tools/tablegen/UnitHandlerNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Quarvel;

namespace {

// Collects the short names of the registered classes that carry attribute A. Abstract classes are
// left out, so a shared base class need not stand in the validator's list.
template <class A>
std::set<std::string> Registered(const TypeRegistry& registry) {
    std::set<std::string> names;
    for (const auto& info : registry.Classes())
        if (info->GetAttribute<A>() != nullptr && !info->IsAbstract) names.insert(ShortClassName(info->FullName));
    return names;
}

// Turning the array into a set drops order and duplicates, so the comparison is about membership
// alone.
template <size_t N>
std::set<std::string> Listed(const std::array<std::string_view, N>& names) {
    return std::set<std::string>(names.begin(), names.end());
}

TEST(UnitHandlerNames, AreTheClassesTheGameRegisters) {
    TypeRegistry registry;
    // The registry has to be filled before Registered reads it.
    for (CodeLoader::Registration registration : Vorlane::GameRegistrations()) registration(registry);
    EXPECT_EQ(Listed(Tablegen::UnitAIHandlerNames), Registered<UnitAIHandlerAttribute>(registry));
    EXPECT_EQ(Listed(Tablegen::SkillActionNames), Registered<SkillActionAttribute>(registry));
    EXPECT_EQ(Listed(Tablegen::StatusEffectHandlerNames), Registered<StatusEffectHandlerAttribute>(registry));
    // The lists hold names without a namespace, so the comparisons above rest on ShortClassName
    // cutting it off.
    EXPECT_EQ(ShortClassName("Quarvel.SE_Healing"), "SE_Healing");
}

} // namespace
