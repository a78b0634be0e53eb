// The game's start-up gives the idle scene its AI registry before its units are loaded.
#include "cars/dormant/UnitAIComponentDispatcher.h"
#include "cars/UnitComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Boots a headless game twice, first with a fresh save and then as a restart, and looks at the
// current scene after each boot. The AI registry has to be there, be the live instance and stand
// before the unit component in the scene's component order, because units made without a registry
// get no AI handlers. ComponentNames turns that order into a list of class names whose positions
// can be compared.
std::vector<std::string> ComponentNames(const Entity& entity) {
    std::vector<std::string> names;
    if (const ComponentMap* components = entity.ComponentsOrNull())
        for (Entity* component : *components) names.push_back(component->GetEntityType().FullName);
    return names;
}

TEST(UnitAIStartup, TheRegistryComesBeforeTheUnitsAtEveryBoot) {
    TestSupport::HeadlessGame game;
    for (int boot = 0; boot < 2; ++boot) {
        SCOPED_TRACE(boot == 0 ? "fresh save" : "restart");
        ASSERT_TRUE(boot == 0 ? game.Boot() : game.Restart());
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        ASSERT_NE(client, nullptr);
        EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*client);
        ASSERT_NE(current, nullptr);
        ASSERT_NE(current->GetComponent<UnitAIComponentDispatcher>(), nullptr);
        EXPECT_EQ(UnitAIComponentDispatcher::Instance, current->GetComponent<UnitAIComponentDispatcher>());
        EXPECT_TRUE(UnitAIComponentDispatcher::Instance->typeDict.empty()) << "the game registers no AI handler";
        const std::vector<std::string> names = ComponentNames(*current);
        auto dispatcher = std::find(names.begin(), names.end(), "Quarvel.UnitAIComponentDispatcher");
        auto units = std::find(names.begin(), names.end(), "Quarvel.UnitComponent");
        // Asserted first, since a missing unit component would put its iterator at the end and let
        // the order check pass. A missing dispatcher needs no such guard: its own end position
        // fails the comparison.
        ASSERT_NE(units, names.end());
        EXPECT_LT(dispatcher, units);
        EXPECT_NE(UnitHelper::GetMyUnit(*client), nullptr);
    }
}

} // namespace
