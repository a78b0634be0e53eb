// After the first visits, switching between the world, the chapter map and the drag strip makes
// no object and allocates nothing, and neither does a frame of the race scene.
#include "../StagesTestSupport.h"

#include "race/drag/TrackCarController.h"
#include "race/view/UnitRaceView.h"
#include "cars/UnitHelper.h"
#include "stages/MapHelper.h"
#include "stages/view/SubStageView.h"
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"

using namespace Quarvel;
using StagesTest::StagesFixture;

namespace {

// Warms up the paths it measures, then repeats them under an allocation counter. What the first
// visits create is allowed; the repeats must reuse it.
class MapSwitchAllocationTest : public StagesFixture {
protected:
    void Enter(int32_t id) {
        KivTask<> entered = MapHelper::EnterMap(Ref<EntityScene>(Current()), id);
        // No frame is run before this check, so the entry has to finish inside EnterMap.
        ASSERT_TRUE(entered.IsCompleted()) << "a visited map shows within the call";
        entered.GetResult();
    }
};

TEST_F(MapSwitchAllocationTest, SwitchingVisitedMapsMakesNothingAndAllocatesNothing) {
    // The list ends on 1, so each measured round goes from 1 to 3 and then repeats the switches of
    // the round before.
    const int32_t order[] = {3, 2, 1, 4, 3, 1};
    for (int32_t id : order) Enter(id); // the first visits, and every path warm
    game.RunFrames(2);
    const size_t roots = game.Host().Roots().size();
    // Writing log lines could allocate and spoil the count, so logging goes off before the counter
    // starts.
    TestSupport::CallLogsOff logsOff;
    TestSupport::AllocationCounter allocations;
    for (int round = 0; round < 3; ++round)
        for (int32_t id : order) Enter(id);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(game.Host().Roots().size(), roots) << "a visited map was made again";
}

TEST_F(MapSwitchAllocationTest, AFrameOfTheRaceSceneAllocatesNothing) {
    SubStage& sub = SubOf(1);
    SubStageSystem::InitRace(sub);
    auto* view = sub.GetComponent<SubStageView>();
    KivTask<> shown = SubStageViewSystem::Show(Ref<SubStageView>(*view), false);
    for (int i = 0; i < 60 && !shown.IsCompleted(); ++i) game.RunFrames(1);
    ASSERT_TRUE(shown.IsCompleted());
    shown.GetResult();
    SubStageViewSystem::StartRace(*view);
    TrackCarController& car = *UnitHelper::GetMyCar(sub)->GetComponent<UnitStageView>()->trackCarController;
    // With a speed set, the measured steps and frames see a moving car.
    car.currentSpeed = 60;
    // Warm: one lap of pieces each way.
    auto at = [&](float x) {
        Platform::Node& node = car.GetNode();
        node.SetPosition({x, node.Position().y, node.Position().z});
        SubStageViewSystem::Step(*view);
    };
    for (float x : {250.0f, 450.0f, 250.0f, 50.0f}) at(x);
    TestSupport::CallLogsOff logsOff;
    TestSupport::AllocationCounter allocations;
    // This run goes on to 650, beyond the 450 of the warm-up, so a fresh stretch of track has to
    // come from pieces already made.
    for (float x : {250.0f, 450.0f, 650.0f, 450.0f, 250.0f, 50.0f}) at(x);
    EXPECT_EQ(allocations.Count(), 0u) << "the scene's steps";
    game.RunFrames(30);
    // The 30 frames before this may still allocate while they settle; the reset leaves just the
    // next five in the count.
    allocations.Reset();
    game.RunFrames(5);
    EXPECT_EQ(allocations.Count(), 0u) << "the frames";
}

} // namespace
