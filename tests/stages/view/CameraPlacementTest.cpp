// Which camera shows when races, stages and the idle world show and hide; where a map's row puts
// the rig; and the world map's background, which eases its turn toward the car's speed.
#include "MapsTestSupport.h"

#include "core/EntityEventSystem.h"
#include "race/RaceEvents.h"
#include "stages/StageEvents.h"
#include "stages/view/CameraHelper.h"
#include "stages/view/LoopMapView.h"
#include "tables/Tables.h"
#include "world/WorldEvents.h"

#include <cmath>
#include <functional>
#include <string>

using namespace Quarvel;
using MapsTest::MapsFixture;

namespace {

// Reads the cameras back through CameraHelper::Cameras() and publishes events on the current
// scene, so the tests see what the game's own handlers did to the rig. The helpers only read
// state, and no camera is switched by hand here.
class CameraPlacementTest : public MapsFixture {
protected:
    CameraViewComponent& Cameras() { return *CameraHelper::Cameras(); }
    bool MainOn() { return Cameras().mainCamera->GetNode().ActiveSelf(); }
    bool RaceRootOn() { return Cameras().raceCameraRoot->ActiveSelf(); }
    // The race cameras shown, by index.
    std::string RaceCamerasOn() {
        // Joins the indices of the active children, so cameras 0 and 2 together read "02". One
        // comparison thus catches a wrong camera as well as an extra one.
        std::string on;
        for (size_t i = 0; i < Cameras().raceCameraRoot->ChildCount(); ++i)
            if (Cameras().raceCameraRoot->Child(i)->ActiveSelf()) on += std::to_string(i);
        return on;
    }
    template <class E>
    void Publish(E e) {
        // The tests read the cameras right after this call without running a frame, so the
        // handlers have to switch them within Publish.
        EntityEventSystem::Require().Publish(Current(), std::move(e));
    }
};

TEST_F(CameraPlacementTest, TheCameraViewTakesTheEntryObjectsCamerasWhenItWakes) {
    Global* global = Global::Instance();
    EXPECT_EQ(Cameras().mainCamera, global->mainCam);
    EXPECT_EQ(Cameras().uiCamera, global->uiCam);
    EXPECT_EQ(Cameras().raceCameraRoot, global->raceCamRoot);
    // The view holds the concrete component types, so this and the next line compare through the
    // Behaviour base.
    EXPECT_EQ(static_cast<Platform::Behaviour*>(Cameras().mainCameraRootCameraMove), global->cameraMove);
    EXPECT_EQ(static_cast<Platform::Behaviour*>(Cameras().mainCameraRootControl), global->cameraControl);
    EXPECT_EQ(Cameras().CameraCameraInstanceMoveData(), Mover().InstanceData());
}

TEST_F(CameraPlacementTest, RacesAndStagesShowOneRaceCameraAndTheirHidingOrTheWorldBringsTheMainOneBack) {
    struct Step {
        const char* what;
        std::function<void()> publish;
        bool main;
        std::string raceCameras; // shown under an active root; "" with the root off
    };
    // The steps share one scene and each starts from what the last one left, so their order
    // matters. The stage is shown a second time so that the world's event, and not a hide, has to
    // bring the main camera back.
    const Step steps[] = {
        {"stage shown", [&] { Publish(ShowStageEvent{}); }, false, "2"},
        {"stage hidden", [&] { Publish(HideStageEvent{}); }, true, ""},
        {"series race shown", [&] { Publish(ShowRaceEvent{}); }, false, "0"},
        {"series race hidden", [&] { Publish(HideRaceEvent{}); }, true, ""},
        {"stage shown again", [&] { Publish(ShowStageEvent{}); }, false, "2"},
        {"world shown", [&] { Publish(ShowWorldEvent{}); }, true, ""},
    };
    EXPECT_TRUE(MainOn());
    EXPECT_FALSE(RaceRootOn());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.publish();
        EXPECT_EQ(MainOn(), step.main);
        EXPECT_EQ(RaceRootOn(), !step.main);
        // With the root off, a child may keep its own active flag, so the indices are compared
        // only when a race camera should show.
        if (!step.main) {
            EXPECT_EQ(RaceCamerasOn(), step.raceCameras);
        }
    }
}

TEST_F(CameraPlacementTest, AMapRowPlacesTheRigAtItsFirstPositionOrElseItsCameraPosition) {
    struct Case {
        const char* what;
        Vector3 first;
        Platform::Vec3 at;
    };
    DocMap row;
    row.CameraPos = {1, 2, 3};
    row.CameraRotation = {10, 20, 0};
    row.OffsetMinRange = {-1, 0, -2};
    row.OffsetMaxRange = {1, 0, 2};
    row.ViewSize = 7;
    row.CanTouchMove = true;
    // 1e-6 is not exactly zero but lies within the vector equality, so that row still falls back
    // to CameraPos.
    for (const Case& c : {Case{"zero", {0, 0, 0}, {1, 2, 3}}, Case{"below the equality", {1e-6f, 0, 0}, {1, 2, 3}},
                          Case{"set", {4, 5, 6}, {4, 5, 6}}}) {
        SCOPED_TRACE(c.what);
        row.CameraFirstPos = c.first;
        CameraHelper::SetCameraViewImmediate(row);
        EXPECT_EQ(Mover().GetNode().Position(), c.at);
        // The target has to move along with the node, or the easing would pull the rig away again
        // on the next frames.
        EXPECT_EQ(Mover().TargetPos(), c.at);
        EXPECT_EQ(Mover().TargetRot(), (Platform::Vec3{10, 20, 0}));
        // The range starts at the camera position whichever the entry.
        EXPECT_EQ(Mover().InstanceData()->offsetMinRange, (Platform::Vec3{0, 2, 1}));
        // The range is CameraPos {1, 2, 3} plus the row's offsets, here {1, 0, 2}. In the "set"
        // case a range built on CameraFirstPos would end at {5, 5, 8} instead.
        EXPECT_EQ(Mover().InstanceData()->offsetMaxRange, (Platform::Vec3{2, 2, 5}));
        EXPECT_FLOAT_EQ(Zoom().cam->fieldOfView, 7);
        // Both zoom targets take ViewSize, so the row holds in either zoom mode and no easing
        // starts from an old target.
        EXPECT_FLOAT_EQ(Zoom().targetFov, 7);
        EXPECT_FLOAT_EQ(Zoom().TargetOrthoSize, 7);
        EXPECT_TRUE(Zoom().canMove);
        EXPECT_TRUE(Mover().CanTouchMove);
    }
}

TEST_F(CameraPlacementTest, TheWorldsBackgroundTurnsOnlyTheNamedPartsThatHaveAFactor) {
    LoopMapView* loop = ViewOf(1).GetComponent<LoopMapView>();
    ASSERT_NE(loop, nullptr) << "the world view's background";
    EXPECT_TRUE(loop->start);
    ASSERT_TRUE(loop->templateTransform);
    EXPECT_EQ(loop->perspectiveTransList.size(), MapOf(1).DocData().Params.size());
    // Three named parts, two factors: the third stays put.
    Platform::Node* third = loop->templateTransform->AddChild("Layer_Near");
    loop->perspectiveTransList.emplace_back(third);
    ASSERT_EQ(loop->mulList.size(), 2u);
    // Starting from rest makes the speed after one step predictable.
    loop->preSpeed = 0;
    const float target = LoopMapViewSystem::GetLoopSpeed(*loop);
    ASSERT_GT(target, 0);
    const float rootBefore = loop->templateTransform->LocalEulerAngles().y;
    const float partBefore = loop->perspectiveTransList[0]->LocalEulerAngles().y;
    LoopMapViewSystem::Step(*loop, 0.5f);
    EXPECT_FLOAT_EQ(loop->preSpeed, target) << "a frame of half a second reaches the target";
    // The turn uses the speed reached within this step, not the zero it started from: half a
    // second at the target speed.
    EXPECT_NEAR(loop->templateTransform->LocalEulerAngles().y - rootBefore, 0.5f * target, 1e-3);
    // The part turns the other way, so the difference is before minus after. Euler angles wrap,
    // and adding 360 before the remainder handles that: from 1 to 359 is 1 - 359 + 360 = 2
    // degrees.
    const float partTurn = std::fmod(partBefore - loop->perspectiveTransList[0]->LocalEulerAngles().y + 360.0f, 360.0f);
    EXPECT_NEAR(partTurn, 0.5f * target * loop->mulList[0], 1e-2) << "the part turns back by its factor";
    EXPECT_EQ(third->LocalEulerAngles(), (Platform::Vec3{0, 0, 0}));
    LoopMapViewSystem::Step(*loop, 0.1f);
    EXPECT_FLOAT_EQ(loop->preSpeed, target);

    // Hidden, it keeps turning.
    Await(Enter(3));
    const float hidden = loop->templateTransform->LocalEulerAngles().y;
    // Whole frames are run instead of calling Step, since the game's own update has to go on
    // reaching the hidden view.
    game.RunFrames(5);
    EXPECT_NE(loop->templateTransform->LocalEulerAngles().y, hidden);
}

} // namespace
