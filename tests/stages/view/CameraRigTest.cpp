// The camera rig's mover and zoom: the first finger drags the target inside its box, the easing
// leaves a pose alone once there, a pinch moves the zoom target within its bounds, and a rig that
// goes takes its touch listeners with it.
#include "MapsTestSupport.h"

#include "platform/Host.h"
#include "platform/PointerRouter.h"
#include "ui/InputControl.h"

#include <cmath>
#include <limits>

using namespace Quarvel;
using MapsTest::MapsFixture;

namespace {

// Such a finger goes straight to a handler and leaves the pointer router unaware of it, which is
// why the pinch test feeds the router as well.
Platform::Finger FingerAt(int index, float x, float y) {
    Platform::Finger finger;
    finger.index = index;
    finger.screenPosition = {x, y};
    return finger;
}

// Gives the mover a known box, drag scale and axes, then calls the touch handlers and easing steps
// directly. Most checks therefore read a target right after a call, without a frame in which the
// rig could ease toward it.
class CameraRigTest : public MapsFixture {
protected:
    void SetUp() override {
        MapsFixture::SetUp();
        Mover().CanMove = true;
        Mover().CanTouchMove = true;
        // This is the mover's own data and not a copy, so the values written below are the ones
        // its drags use.
        data = Mover().InstanceData();
        ASSERT_NE(data, nullptr);
        // A drag across the whole screen is worth 10 units, so a share of 0.2 moves the target by
        // 2.
        data->offsetDelta = 10;
        // Both axes are negative, so the target moves against the finger and the map appears to
        // follow it.
        data->xDirection = {-1, 0, 0};
        data->yDirection = {0, 0, -1};
        data->offsetMinRange = {-5, -5, -5};
        data->offsetMaxRange = {5, 5, 5};
        Mover().SetPositionImmediate({0, 0, 0});
    }
    // A drag of the first finger from the screen's centre by a share of its size.
    void Drag(int index, float shareX, float shareY) {
        const float w = Platform::Screen::Width(), h = Platform::Screen::Height();
        // The down event sets the point the move is measured from, so a second Drag needs no
        // finger-up in between.
        Mover().TouchOnFingerDown(FingerAt(index, w / 2, h / 2));
        Mover().TouchOnFingerMove(FingerAt(index, w / 2 + shareX * w, h / 2 + shareY * h));
    }
    InputControl& Input() { return *Platform::ComponentCast<InputControl>(Global::Instance()->inputControl); }

    CameraMoveData* data = nullptr;
};

TEST_F(CameraRigTest, OnlyTheFirstFingerDragsAndTheMapFollowsIt) {
    Drag(1, 0.2f, 0);
    EXPECT_EQ(Mover().TargetPos(), (Platform::Vec3{0, 0, 0})) << "a second finger dragged";
    Drag(0, 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(Mover().TargetPos().x, -2) << "a drag to the right moves the target toward -x";
    EXPECT_FLOAT_EQ(Mover().TargetPos().z, -1) << "a drag upwards moves it toward -z";
    Mover().CanTouchMove = false;
    // Were this drag let through, the target would stand at x = 3.
    Drag(0, -0.3f, 0);
    EXPECT_FLOAT_EQ(Mover().TargetPos().x, -2) << "dragged while touch may not move it";
}

TEST_F(CameraRigTest, ADragLeavingTheBoxStopsAtItsEdgeOnThatAxisOnly) {
    struct Case {
        float shareX, shareY;
        Platform::Vec3 target;
    };
    // Each drag starts from the rig, which still stands at the origin because no frame runs. In
    // the second case x is 0 + 9, cut to 5; counted from the previous target it would be -5 + 9 =
    // 4. The other axis keeps its full travel, as z = -2 there shows.
    for (const Case& c : {Case{0.9f, 0, {-5, 0, 0}}, Case{-0.9f, 0.2f, {5, 0, -2}}, Case{0.1f, -0.9f, {-1, 0, 5}},
                          Case{0.9f, 0.9f, {-5, 0, -5}}}) {
        SCOPED_TRACE(testing::Message() << c.shareX << ", " << c.shareY);
        Drag(0, c.shareX, c.shareY);
        EXPECT_NEAR(Mover().TargetPos().x, c.target.x, 1e-4);
        EXPECT_NEAR(Mover().TargetPos().y, c.target.y, 1e-4);
        EXPECT_NEAR(Mover().TargetPos().z, c.target.z, 1e-4);
    }
    EXPECT_EQ(CameraMove::Clamp({-9, 2, 9}, {-1, -1, -1}, {1, 1, 1}), (Platform::Vec3{-1, 1, 1}));
}

TEST_F(CameraRigTest, ADragThroughAScreenOfNoSizeLeavesTheTarget) {
    Mover().SetTargetPos({1, 0, 1});
    // Nothing moved across no width: 0 / 0. Something moved: an infinite offset.
    for (float dx : {0.0f, 30.0f}) {
        SCOPED_TRACE(dx);
        // With no size the share is a division by zero, and neither its NaN nor its infinity may
        // reach the target. An infinite offset merely clamped to the box would still throw the
        // target to an edge.
        game.Host().SetScreenSize(0, 0);
        Mover().TouchOnFingerDown(FingerAt(0, 0, 0));
        Mover().TouchOnFingerMove(FingerAt(0, dx, dx));
        // The real size comes back before the checks, so the next turn of the loop starts from a
        // normal screen.
        game.Host().SetScreenSize(1242, 2688);
        EXPECT_EQ(Mover().TargetPos(), (Platform::Vec3{1, 0, 1}));
        EXPECT_FALSE(std::isnan(Mover().TargetPos().x));
    }
}

TEST_F(CameraRigTest, EasingStopsWithinTheVectorEqualityAndLeavesAPendingTurnAlone) {
    Platform::Node& rig = Mover().GetNode();
    rig.SetEulerAngles({0, 0, 0});
    Mover().SetTargetRot({0, 90, 0});
    // 5e-6 is within the vector equality, so the position counts as reached and Ease leaves the 90
    // degree turn pending.
    Mover().SetTargetPos(rig.Position() + Platform::Vec3{5e-6f, 0, 0});
    Mover().Ease(0.1f);
    EXPECT_NEAR(rig.EulerAngles().y, 0, 1e-3) << "turned although the target was reached";
    // One unit away, the position is open again, and the same call now turns the rig too.
    Mover().SetTargetPos(rig.Position() + Platform::Vec3{1, 0, 0});
    Mover().Ease(0.1f);
    EXPECT_GT(rig.EulerAngles().y, 1);
    // A target that is not a number stops the easing.
    const Platform::Vec3 at = rig.Position();
    // The rotation target is still pending here, but the check is on the position: one step toward
    // NaN would leave the rig without a usable place.
    Mover().SetTargetPos({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    Mover().Ease(0.1f);
    EXPECT_EQ(rig.Position(), at);
}

TEST_F(CameraRigTest, APinchZoomsInAsTheFingersPartWithinFiveToTwenty) {
    CameraControl& zoom = Zoom();
    zoom.zoomMode = CameraControl::ZoomMode::OrthoSize;
    zoom.TargetOrthoSize = 10;
    auto& touch = game.Host().Pointers();
    // The pinch distance comes from the pointers the host tracks, so both fingers must be down
    // there before the zoom's handler runs.
    touch.FingerDown(0, {500, 1000});
    touch.FingerDown(1, {600, 1000});
    zoom.OnFingerDown(FingerAt(1, 600, 1000));
    EXPECT_FLOAT_EQ(zoom._lastPinchDistance, 100);
    touch.FingerMove(1, {700, 1000});
    zoom.OnFingerMove(FingerAt(1, 700, 1000));
    // The distance grew from 100 to 200, so the size falls by 0.05 * 100 * 0.1 = 0.5, to 9.5.
    EXPECT_FLOAT_EQ(zoom.TargetOrthoSize, 10 - 0.05f * 100 * 0.1f) << "parting fingers zoom in";
    touch.FingerUp(1, {700, 1000});
    touch.FingerUp(0, {500, 1000});

    struct Case {
        float start, delta, target;
    };
    // A positive delta enlarges the size and the result is held within 5 to 20. A delta of zero
    // returns a size of 25 untouched, while a delta of 1 clamps it to 20.
    for (const Case& c : {Case{10, 1000, 20}, Case{10, -1000, 5}, Case{10, 0, 10}, Case{25, 0, 25}, Case{25, 1, 20}}) {
        zoom.TargetOrthoSize = c.start;
        zoom.Zoom(c.delta);
        EXPECT_FLOAT_EQ(zoom.TargetOrthoSize, c.target) << c.start << " by " << c.delta;
    }
    // The target still holds 20 from the last case, and a NaN delta must not replace it.
    zoom.Zoom(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(zoom.TargetOrthoSize, 20);
}

TEST_F(CameraRigTest, TheZoomEasesOnlyWhileItMayMove) {
    CameraControl& zoom = Zoom();
    zoom.zoomMode = CameraControl::ZoomMode::OrthoSize;
    Platform::Camera& camera = *zoom.cam;
    camera.orthographicSize = 10;
    zoom.TargetOrthoSize = 6;
    zoom.canMove = false;
    game.RunFrames(10);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 10);
    zoom.canMove = true;
    zoom.ZoomUpdate(0.5f);
    // Half a second covers 1.5. A full second at that pace would cover 3 and pass the target, 2.5
    // away, so the next step has to stop at 6.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8.5f);
    zoom.ZoomUpdate(1);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 6) << "the last step lands on the target";
}

TEST_F(CameraRigTest, ARigThatGoesTakesItsTouchListenersWithIt) {
    InputControl& input = Input();
    // The game's own rig listens already, so the test compares against counts taken beforehand.
    const size_t downs = input.OnFingerDown.ListenerCount();
    const size_t moves = input.OnFingerMove.ListenerCount();
    Platform::Node* rig = game.Host().CreateNode("SpareRig");
    auto* move = rig->AddComponent<CameraMove>();
    auto* zoom = rig->AddComponent<CameraControl>();
    zoom->cam = Global::Instance()->mainCam;
    // The new components get a frame to start and subscribe before the listeners are counted.
    game.RunFrames(1);
    // Two more on each event: one from the mover and one from the zoom.
    EXPECT_EQ(input.OnFingerDown.ListenerCount(), downs + 2);
    EXPECT_EQ(input.OnFingerMove.ListenerCount(), moves + 2);
    (void)move;
    game.Host().Destroy(rig);
    // The frame lets the destruction run its course before the counts are read.
    game.RunFrames(1);
    EXPECT_EQ(input.OnFingerDown.ListenerCount(), downs);
    EXPECT_EQ(input.OnFingerMove.ListenerCount(), moves);
    // A touch after it went reaches no freed rig.
    input.OnFingerMove.Invoke(FingerAt(0, 10, 10));
    input.OnFingerDown.Invoke(FingerAt(1, 10, 10));
}

} // namespace
