// A sub-stage's race scene on the drag strip: both cars placed and handed to the track's manager,
// the stage race camera on, and, while the race runs, the scenery and its animations following
// the car, the ground pieces coming round, the finish line and the final shot set once.
#include "../StagesTestSupport.h"

#include "cars/UnitHelper.h"
#include "core/EntityEventSystem.h"
#include "core/Global.h"
#include "platform/Camera.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "race/view/TrackCameraController.h"
#include "race/view/UnitRaceView.h"
#include "stages/MapHelper.h"
#include "stages/view/SubStageView.h"

#include <stdexcept>
#include <string>

using namespace Quarvel;
using StagesTest::StagesFixture;

namespace {

// The map the sub-stage's Show is expected to enter. The last test also looks for this id in the
// error text as "map 2", so the two change together.
constexpr int32_t StripMap = 2;

class RaceSceneTest : public StagesFixture {
protected:
    void SetUp() override {
        StagesFixture::SetUp();
        sub = &SubOf(1);
        SubStageSystem::InitRace(*sub);
        view = sub->GetComponent<SubStageView>();
        ASSERT_NE(view, nullptr) << "every sub-stage has its race scene view";
    }
    // Runs at most 60 frames. Taking the result matters even for a task without a value: a failed
    // task throws from GetResult, which is how an error inside Show reaches the test.
    void Await(KivTask<> task) {
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }
    void Show() { Await(SubStageViewSystem::Show(Ref<SubStageView>(*view), false)); }
    // Usable only after Show has given the player's car its UnitStageView and controller; hiding
    // the stage removes that view again.
    TrackCarController& Car() { return *UnitHelper::GetMyCar(*sub)->GetComponent<UnitStageView>()->trackCarController; }
    Platform::Node* Pieces() { return view->templateObjTransform->Find(SubStageView::GroundsPath); }
    // Puts the player's car at world x and runs one step of the scene.
    void CarAt(float x) {
        // The node and the controller's newPosX get the same x, so the step sees one position
        // whichever it reads. Step is called directly, with no frames in between that could move
        // the car on.
        Platform::Node& node = Car().GetNode();
        node.SetPosition({x, node.Position().y, node.Position().z});
        Car().newPosX = x;
        SubStageViewSystem::Step(*view);
    }
    // Looks the piece up by name among the map's nodes, so it still works once view->grounds has
    // been cleared.
    float LocalX(const char* piece) { return Pieces()->Find(piece)->LocalPosition().x; }

    SubStage* sub = nullptr;
    SubStageView* view = nullptr;
};

TEST_F(RaceSceneTest, TheShowPlacesBothCarsHandsTheRaceToTheManagerAndShowsTheStageCamera) {
    Show();
    EXPECT_EQ(MapHelper::GetCurrent(Current())->configId, StripMap);
    ASSERT_NE(view->trackRaceManager, nullptr);
    EXPECT_EQ(view->trackRaceManager->GetParent(), sub);
    for (Unit* unit : {UnitHelper::GetMyCar(*sub), sub->enemyUnit.get()}) {
        auto* stageView = unit->GetComponent<UnitStageView>();
        ASSERT_NE(stageView, nullptr);
        ASSERT_NE(stageView->templateTransform, nullptr);
        EXPECT_NE(stageView->trackCarController, nullptr);
        EXPECT_TRUE(stageView->templateTransform->ActiveInHierarchy());
    }
    EXPECT_TRUE(sub->isShow);
    Global* global = Global::Instance();
    EXPECT_FALSE(global->mainCam->GetNode().ActiveSelf());
    EXPECT_TRUE(global->raceCamRoot->Child(2)->ActiveInHierarchy());
    EXPECT_FALSE(view->finalPoint->ActiveSelf());
    // Sorted by descending local x; the start piece is not among them.
    ASSERT_EQ(view->grounds.size(), 4u);
    EXPECT_EQ(view->grounds[0]->Name(), "Piece1");
    EXPECT_EQ(view->grounds[3]->Name(), "Piece4");
}

TEST_F(RaceSceneTest, ThePiecesGoRoundAheadOfTheCarAndBackBehindIt) {
    Show();
    // Three pieces at 0, -200 and -400 along the track's local axis.
    view->grounds.pop_back();
    // The two lists match by index, so both lose their last entry. Three pieces left make a full
    // round 3 * 200 = 600.
    view->groundPositions.pop_back();
    SubStageViewSystem::StartRace(*view);
    CarAt(150);
    EXPECT_EQ(view->curGroundIndex, 0) << "moved before the car was a piece past it";
    // World x grows as local x falls. Piece1 at 0 is now 201 behind the car, over one piece
    // length, so it moves a round ahead: 0 - 600 = -600.
    CarAt(201);
    EXPECT_FLOAT_EQ(LocalX("Piece1"), -600);
    EXPECT_EQ(view->curGroundIndex, 1);
    CarAt(450);
    EXPECT_FLOAT_EQ(LocalX("Piece2"), -800);
    EXPECT_EQ(view->curGroundIndex, 2);
    // Back behind the current piece: the frontmost comes round behind it.
    CarAt(250);
    EXPECT_FLOAT_EQ(LocalX("Piece2"), -200);
    EXPECT_EQ(view->curGroundIndex, 1);
    // Piece2 is current at -200, ahead of a car at 50, so Piece1 returns from -600 by a round to
    // 0. Piece3 has never moved.
    CarAt(50);
    EXPECT_FLOAT_EQ(LocalX("Piece1"), 0);
    EXPECT_EQ(view->curGroundIndex, 0);
    EXPECT_FLOAT_EQ(LocalX("Piece3"), -400);
}

TEST_F(RaceSceneTest, ATrackWithoutPiecesRecyclesNothing) {
    Show();
    view->grounds.clear();
    view->groundPositions.clear();
    SubStageViewSystem::StartRace(*view);
    CarAt(500);
    EXPECT_EQ(view->curGroundIndex, 0);
}

TEST_F(RaceSceneTest, TheSceneryFollowsTheCarAndItsAnimationsRunAtAThirtiethOfItsSpeed) {
    Show();
    ASSERT_FALSE(view->animators.empty());
    CarAt(40);
    EXPECT_FLOAT_EQ(view->environmentTrans->LocalPosition().x, 0) << "followed before the race started";
    SubStageViewSystem::StartRace(*view);
    // Set before the step that reads it: 60 / 30 gives the animators a speed of 2.
    Car().currentSpeed = 60;
    CarAt(40);
    EXPECT_FLOAT_EQ(view->environmentTrans->LocalPosition().x, Car().GetNode().LocalPosition().x);
    for (const auto& animator : view->animators) EXPECT_FLOAT_EQ(animator->speed, 2);
    // The car goes on from 40 to 60 while the scenery stays where it was, hence the 20 between
    // them. The animators stop although the car's speed is still 60.
    view->stopTime = true;
    CarAt(60);
    EXPECT_FLOAT_EQ(view->environmentTrans->LocalPosition().x, Car().GetNode().LocalPosition().x - 20) << "paused";
    for (const auto& animator : view->animators) EXPECT_FLOAT_EQ(animator->speed, 0);
}

TEST_F(RaceSceneTest, TheFinishLineAndTheFinalShotAreEachSetOnceNearTheEnd) {
    Show();
    SubStageViewSystem::StartRace(*view);
    auto* camera = Global::Instance()->raceCamRoot->Child(2)->GetComponent<TrackCameraController>();
    const float origin = Car().GetNode().Position().x;
    const float length = Car().trackLength;
    ASSERT_GT(length, 20);
    // The samples bracket the trigger points: the finish line is not set 11 before the end but is
    // at 9, and the final shot is taken between 9 and 1.5.
    CarAt(origin + length - 11);
    EXPECT_FALSE(view->hasSetFinalPoint);
    CarAt(origin + length - 9);
    EXPECT_TRUE(view->hasSetFinalPoint);
    EXPECT_TRUE(view->finalPoint->ActiveSelf());
    EXPECT_EQ(view->finalPoint->Position(), (Platform::Vec3{length - 4, 0.1f, -5}));
    EXPECT_FALSE(view->hasSetCameraFinal);
    // Once set, the scenery stands and its animations stop.
    const float standing = view->environmentTrans->LocalPosition().x;
    CarAt(origin + length - 1.5f);
    EXPECT_FLOAT_EQ(view->environmentTrans->LocalPosition().x, standing);
    EXPECT_TRUE(view->hasSetCameraFinal);
    EXPECT_EQ(camera->GetTarget(), nullptr) << "the final glide follows no car";
    // Both results are spoiled on purpose: if a later step set the line or took the shot again, it
    // would overwrite these values and the last two checks would fail.
    view->finalPoint->SetPosition({0, 0, 0});
    camera->SetTarget(&Car().GetNode());
    CarAt(origin + length - 0.5f);
    EXPECT_EQ(view->finalPoint->Position(), (Platform::Vec3{0, 0, 0})) << "set twice";
    EXPECT_EQ(camera->GetTarget(), &Car().GetNode()) << "the final shot taken twice";
}

TEST_F(RaceSceneTest, HidingPutsThePiecesBackAndTheNextShowStartsFromTheScenesLayout) {
    Show();
    SubStageViewSystem::StartRace(*view);
    CarAt(201);
    CarAt(450);
    ASSERT_NE(LocalX("Piece1"), 0);
    EntityEventSystem::Require().Publish(Current(), HideStageEvent{Ref<SubStage>(*sub)});
    EXPECT_FLOAT_EQ(LocalX("Piece1"), 0);
    EXPECT_FLOAT_EQ(LocalX("Piece2"), -200);
    EXPECT_TRUE(view->grounds.empty());
    EXPECT_FALSE(view->isRaceStart);
    EXPECT_EQ(UnitHelper::GetMyCar(*sub)->GetComponent<UnitStageView>(), nullptr) << "the player's stage view goes";
    EXPECT_TRUE(Global::Instance()->mainCam->GetNode().ActiveSelf());
    Show();
    ASSERT_EQ(view->grounds.size(), 4u);
    // The second Show reads its positions from the map's nodes, so a piece left where the race
    // moved it would give another value here than -200.
    EXPECT_FLOAT_EQ(view->groundPositions[1].x, -200);
    EXPECT_EQ(view->curGroundIndex, 0);
}

TEST_F(RaceSceneTest, ARaceMapWithoutANodeTheShowNeedsFailsNamingMapAndNode) {
    // The map is entered first so its live object can lose the finish line before Show looks for
    // it.
    KivTask<> entered = MapHelper::EnterMap(Ref<EntityScene>(Current()), StripMap);
    Await(std::move(entered));
    Platform::Node* line = MapViewSystem::GetCurrentObject(Current())->Find(SubStageView::FinalPointPath);
    ASSERT_NE(line, nullptr);
    game.Host().Destroy(line);
    game.RunFrames(1);
    KivTask<> shown = SubStageViewSystem::Show(Ref<SubStageView>(*view), false);
    // Await is not used as it takes the result itself; here GetResult has to throw inside the try
    // block.
    for (int i = 0; i < 10 && !shown.IsCompleted(); ++i) game.RunFrames(1);
    ASSERT_TRUE(shown.IsCompleted());
    try {
        shown.GetResult();
        ADD_FAILURE() << "shown without its finish line";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("map 2"), std::string::npos) << what;
        EXPECT_NE(what.find(SubStageView::FinalPointPath), std::string::npos) << what;
    }
    EXPECT_FALSE(sub->isShow);
}

} // namespace
