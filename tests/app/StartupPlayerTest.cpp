// What the start-up does for the player: the player unit made once and found again, the first-run
// gifts given once, and the player's language kept across restarts.
#include "blocks/items/BagHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/Unit.h"
#include "cars/UnitComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/PlayerComponent.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

// Looked up afresh on each call, because a restart may replace the scene; call it only while a
// game is booted, as the result is dereferenced unchecked.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
PlayerComponent& Player() { return *Client().GetComponent<PlayerComponent>(); }
int32_t SpeedUpProps() {
    return BagHelper::GetPropCount(Client(), TableConfigComponent::Instance->tables->TbItemConfig.SpeedUpItemId);
}

} // namespace

// The first boot makes the player and gives the gifts; the restart must find the same id and the
// same prop count.
TEST(StartupPlayerTest, PlayerUnitAndFirstRunGiftsComeOnceAndTheRestartFindsThem) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    Unit* unit = UnitHelper::GetMyUnit(Client());
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(Player().MyId(), 0);
    // The player component's id and the unit's own must agree, and 0 means that none was set.
    EXPECT_EQ(unit->Id, Player().MyId());
    EXPECT_EQ(unit->unitType, UnitType::Player);
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(Client());
    // The unit hangs under the current scene's unit component, not directly under the client
    // scene.
    EXPECT_EQ(unit->Parent(), current->GetComponent<UnitComponent>());
    auto* stats = unit->GetComponent<GameStatsComponent>();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasCreatCar));
    EXPECT_EQ(SpeedUpProps(), 1);
    // The id is copied out because the unit pointer belongs to the run that the restart ends.
    const int64_t id = unit->Id;

    ASSERT_TRUE(game.Restart());
    unit = UnitHelper::GetMyUnit(Client());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Id, id) << "the restart made a new player instead of loading the saved one";
    EXPECT_EQ(SpeedUpProps(), 1) << "the gifts were given twice";
    // An index of -1 means the milestone wasn't reached, so the gift step didn't run this time;
    // the unchanged prop count alone wouldn't tell a skipped step from one that gave nothing.
    EXPECT_EQ(game.MilestoneIndex("first-run gifts"), -1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST(StartupPlayerTest, TheLanguageThePlayerChoseSurvivesARestart) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    // A fresh save takes the entry object's default.
    EXPECT_EQ(Player().LanguageType(), 10);
    // The tables hold a language of their own, which has to match the player's at start.
    EXPECT_EQ(TableConfigComponent::Instance->CurrentLanguageType, 10);

    Player().LanguageType(40); // picked in the language window
    // The choice was set on the player component alone, so both values below must come from the
    // save: 40 back in the player, and 40 passed on to the tables in place of the default 10.
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(Player().LanguageType(), 40);
    EXPECT_EQ(TableConfigComponent::Instance->CurrentLanguageType, 40);
    EXPECT_GE(game.MilestoneIndex("player language: 40"), 0);
}
