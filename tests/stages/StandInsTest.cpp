// The stand-ins of the subsystems still to come stay drivable: a chapter can be activated once
// its level is reached, a venue-card grant is refused aloud, and the speed-up controllers take a
// speed-up's strength and time.
#include "core/AEvent.h"
#include "escape/BaseCar.h"
#include "platform/Log.h"
#include "race/RaceCarController.h"
#include "race/TrackCarController.h"
#include "cars/UnitHelper.h"
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "world/PetrolComponent.h"
#include "stages/StageEvents.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"

using namespace Quarvel;

namespace {

EntityScene& Current() {
    return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
}

TEST(StageStandInsTest, AChapterOpensOnceAtItsLevelAndTheVenueCardIsRefused) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    auto* chapters = Current().AddComponent<ChapterComponent>();
    EXPECT_EQ(ChapterHelper::GetChapterComponent(Current()), chapters);
    const Tables& tables = *TableConfigComponent::Instance->tables;
    const int32_t level = tables.TbFeature.Get(tables.TbRaceConfig.RaceFeatureId).Params.at(0);
    EXPECT_FALSE(ChapterComponentSystem::IsActive(*chapters));
    EXPECT_FALSE(ChapterComponentSystem::Activate(*chapters, level - 1));
    EXPECT_TRUE(ChapterComponentSystem::Activate(*chapters, level));
    EXPECT_FALSE(ChapterComponentSystem::Activate(*chapters, level + 1)) << "only the opening call is true";
    EXPECT_TRUE(ChapterComponentSystem::IsActive(*chapters));

    EXPECT_FALSE(ChapterComponentSystem::StartAction(*chapters, 60000));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "60000 ms of venue-card time are not added"), 1);
}

TEST(StageStandInsTest, AStagesPetrolCostFollowsItsTypeAndIsSpentOnlyWhenHeld) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    const Tables& tables = *TableConfigComponent::Instance->tables;
    const std::vector<int32_t>& physical = tables.TbStageConfig.StagePhysical;
    std::map<StageType, int32_t> expected = {{StageType::Pro, physical.at(1)}, {StageType::Elite, physical.at(2)},
                                             {StageType::Inferno, physical.at(3)}};
    std::set<StageType> seen;
    Unit* player = UnitHelper::GetMyUnit(Current());
    ASSERT_NE(player, nullptr);
    player->RemoveComponent<PetrolComponent>(); // a new player has a full tank
    for (const DocStage& row : tables.TbStage.DataList()) {
        SCOPED_TRACE(row.Id);
        Stage* stage = Current().AddChild<Stage>();
        stage->configId = row.Id;
        auto it = expected.find(row.StageType);
        const int32_t cost = it == expected.end() ? 0 : it->second;
        EXPECT_EQ(StageSystem::GetCost(*stage), cost);
        seen.insert(row.StageType);
        // No petrol on the player: only a free stage can be entered.
        EXPECT_EQ(StageSystem::Cost(*stage), cost <= 0);
        auto* petrol = player->AddComponent<PetrolComponent>();
        petrol->count = cost;
        EXPECT_TRUE(StageSystem::Cost(*stage));
        EXPECT_EQ(petrol->count, 0);
        EXPECT_EQ(StageSystem::Cost(*stage), cost <= 0) << "nothing left";
        player->RemoveComponent<PetrolComponent>();
        stage->Dispose();
    }
    EXPECT_TRUE(seen.contains(StageType::Pro)) << "the shipped stages would not show the cost";
}

TEST(SpeedUpStandInsTest, EachControllerTakesTheStrengthAndTime) {
    RaceCarController race;
    TrackCarController track;
    BaseCar chase;
    race.UseSpeedUpItem(1.5f, 3).Coroutine();
    track.UseSpeedUpItem(2.5f, 4).Coroutine();
    chase.UseSpeedUpItem(3.5f, 5).Coroutine();
    EXPECT_EQ(race.speedUpResetTime, 3);
    EXPECT_EQ(race.speedUpValue, 1.5f);
    EXPECT_EQ(track.speedUpResetTime, 4);
    EXPECT_EQ(track.speedUpValue, 2.5f);
    EXPECT_EQ(chase.speedUpResetTime, 5);
    EXPECT_EQ(chase.speedUpValue, 3.5f);
}

} // namespace
