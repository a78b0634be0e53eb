// The drag race's camera: following, the shift kick and shake, and the finish glide; the race
// cameras' kinds in the booted game.
#include "../RaceTestSupport.h"

#include "core/Global.h"
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "race/dormant/ThirdPersonCameraController.h"
#include "race/dormant/VirtualCameraController.h"
#include "race/view/TrackCameraController.h"

#include <cmath>
#include <vector>

using namespace Quarvel;
using namespace RaceTest;
using Platform::Vec3;

namespace {

// Runs a camera controller through the host's frames and checks its position, its field of view
// and its timers. `Camera` builds a node with a platform camera and a controller on it; a test
// then hands the controller the shared `car`, triggers a kick or starts a glide, and calls
// `Frames` so that the host's callbacks move things on. Times and speeds in the expectations are
// worked out from the 0.02 s step. The last test builds no camera and looks at those the booted
// game has made.
constexpr double kFrame = 0.02; // one fixed step per frame

class TrackCameraTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        car = game.Host().CreateNode("Car");
    }
    // Each call makes a new node and points `cam` at its camera, so `cam` belongs to the latest
    // controller. The fixed seed makes the shake repeatable.
    TrackCameraController* Camera(uint32_t seed = 7) {
        Platform::Node* node = game.Host().CreateNode("TrackCam");
        cam = node->AddComponent<Platform::Camera>();
        auto* track = node->AddComponent<TrackCameraController>();
        track->UpdateMode = RaceCameraController::UpdateType::LateUpdate;
        track->offset = {2, 3, -10};
        track->shakeRandom.SetSeed(seed);
        return track;
    }
    // `delta` is read at the call, so a test can lengthen a frame: 0.06 s spans three fixed steps.
    void Frames(int n) { game.Host().RunFrames(n, delta); }
    double delta = kFrame;
    Platform::Node* car = nullptr;
    Platform::Camera* cam = nullptr;
};

TEST_F(TrackCameraTest, FollowsTheCarsXOnlyAndNothingWithoutATarget) {
    TrackCameraController* track = Camera();
    track->GetNode().SetLocalPosition({-1, -1, -1});
    Frames(1);
    EXPECT_EQ(track->GetNode().LocalPosition(), (Vec3{-1, -1, -1})) << "no target, no move";
    car->SetLocalPosition({40, 5, 7});
    track->SetTarget(car);
    Frames(1);
    // The car gives x alone, 40 + 2 = 42; y and z are the offset's own, whatever the car's 5 and
    // 7.
    EXPECT_EQ(track->GetNode().LocalPosition(), (Vec3{42, 3, -10}));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60) << "no kick, no change";
    track->RefreshTargets();
    EXPECT_EQ(track->GetTarget(), nullptr);
}

TEST_F(TrackCameraTest, EachCallbackMovesTheCameraOnlyWhenItIsTheChosenOne) {
    using U = RaceCameraController::UpdateType;
    for (U mode : {U::FixedUpdate, U::LateUpdate, U::Update}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TrackCameraController* track = Camera();
        track->UpdateMode = mode;
        track->SetTarget(car);
        // A frame of three fixed steps: only the fixed-step camera counts the time three times.
        track->TriggerGearShiftCameraEffect();
        delta = 3 * kFrame;
        Frames(1);
        // Each of the three steps counts 0.02 s; a frame callback counts the frame's 0.06 s once.
        const float expected = 1 - 3 * static_cast<float>(kFrame);
        // The timer starts at 1 and must read 0.94 in each mode. If a callback that was not chosen
        // also counted, another 0.06 s would be gone.
        EXPECT_NEAR(track->_shiftTimer, expected, 1e-5);
        delta = kFrame;
        Platform::Host::Instance()->Destroy(&track->GetNode());
        Frames(1);
    }
}

TEST_F(TrackCameraTest, AKickRisesAtMostAtItsRateAndASecondOneRestartsTheFall) {
    TrackCameraController* track = Camera();
    track->SetTarget(car);
    Frames(1);
    track->TriggerGearShiftCameraEffect();
    // The kick sets the target 15 degrees above the rest view of 60 at once; the camera's own view
    // moves toward it in the frames that follow.
    EXPECT_FLOAT_EQ(track->_targetFov, 75);
    std::vector<float> fovs;
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        fovs.push_back(cam->fieldOfView);
    }
    // Starting from the rest view puts the first frame's step under the limit too.
    float last = 60;
    for (float f : fovs) {
        EXPECT_LE(std::abs(f - last), 50 * kFrame + 1e-4) << "at most 50 degrees per second";
        last = f;
    }
    // 50 degrees per second over 0.02 s is one degree, so the first frame reaches 61 and not 75.
    EXPECT_NEAR(fovs.front(), 61, 1e-4);
    // Half a second on the target has fallen to 60 + 15 * 0.5; a second kick puts it back to 75.
    EXPECT_NEAR(track->_shiftTimer, 0.5, 1e-4);
    // The target is worked out before the frame's time comes off the timer, so it trails by one
    // frame: with the timer at 0.5 it is 60 + 15 * 0.52 = 67.8.
    EXPECT_NEAR(track->_targetFov, 60 + 15 * (0.5 + kFrame), 1e-3);
    track->TriggerGearShiftCameraEffect();
    Frames(1);
    EXPECT_NEAR(track->_targetFov, 75, 1e-4);
    // The second kick puts the timer back to 1 instead of adding to the 0.5 left, and one frame
    // has passed since.
    EXPECT_NEAR(track->_shiftTimer, 1 - kFrame, 1e-5);
    // The fall ends back at the rest view.
    Frames(100);
    // The target may stop one frame's fall, 15 * 0.02 = 0.3 degrees, short of 60, because it
    // trails the timer.
    EXPECT_NEAR(track->_targetFov, 60, 15 * kFrame + 1e-4);
    Frames(20);
    EXPECT_NEAR(cam->fieldOfView, track->_targetFov, 1e-4);
}

TEST_F(TrackCameraTest, ASeededShakeReplaysAndStaysWithinItsRadius) {
    // Each run gets its own controller and destroys it afterwards, so a path depends on the seed
    // and not on the run before. The frame ahead of the kick brings the camera to its rest place
    // first.
    auto run = [&](uint32_t seed) {
        TrackCameraController* track = Camera(seed);
        track->SetTarget(car);
        Frames(1);
        track->TriggerGearShiftCameraEffect();
        std::vector<Vec3> path;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            path.push_back(track->GetNode().Position());
        }
        Platform::Host::Instance()->Destroy(&track->GetNode());
        Frames(1);
        return path;
    };
    const std::vector<Vec3> a = run(11), b = run(11), c = run(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The car stands at the origin, so the rest place is the bare offset.
    const Vec3 rest{2, 3, -10};
    int shaken = 0;
    for (const Vec3& p : a) {
        EXPECT_LE(std::sqrt((p - rest).SqrMagnitude()), 0.05f + 1e-5);
        // The exact comparison works because the camera returns to precisely the offset once the
        // shake is over; the 20 frames last 0.4 s and so include some at rest.
        shaken += !(p == rest);
    }
    // 0.3 s of 0.02 s frames; the float count-down may leave a sliver for one more.
    EXPECT_GE(shaken, 15);
    EXPECT_LE(shaken, 16);
}

TEST_F(TrackCameraTest, FinalGlidesToTheLineAndEndsTheFollowing) {
    TrackCameraController* track = Camera();
    car->SetLocalPosition({10, 0, 0});
    track->SetTarget(car);
    Frames(1);
    // 63 differs from both the starting 60 and the finish view of 70, so the check after the next
    // `SetTarget` can tell which view came back.
    track->fov = 63;
    track->Final({500, 0.1f, -5}, 1);
    EXPECT_EQ(track->GetTarget(), nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    // Moving the car shows that the following has ended: a camera still on it would stand at 22.
    car->SetLocalPosition({20, 0, 0});
    Frames(25);
    const float midway = track->GetNode().Position().x;
    // The glide runs from 10 + 2 to 500 + 2. An out-quadratic ease has covered three quarters at
    // half time, about 379.5, while a linear one would be at 257.
    EXPECT_GT(midway, 12 + (502 - 12) * 0.5f) << "an out-quadratic ease is past half at half time";
    EXPECT_LT(midway, 502);
    track->SetTarget(nullptr); // leaves the glide running
    // Together with the first 25 frames this makes 1.1 s, past the glide's one second.
    Frames(30);
    EXPECT_NEAR(track->GetNode().Position().x, 502, 1e-3);
    // The point's own y and z, 0.1 and -5, are not used; the glide ends at the offset's height and
    // depth.
    EXPECT_NEAR(track->GetNode().Position().y, 3, 1e-4);
    EXPECT_NEAR(track->GetNode().Position().z, -10, 1e-4);

    // The next race's target ends a running glide and restores the last view.
    track->Final({900, 0, 0}, 3);
    Frames(5);
    track->SetTarget(car);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 63);
    Frames(10);
    // Had the three-second glide gone on, it would have pulled x away from 20 + 2 toward 902.
    EXPECT_EQ(track->GetNode().LocalPosition(), (Vec3{22, 3, -10}));
}

TEST_F(TrackCameraTest, TheBootedGameGivesEachRaceCameraItsKind) {
    // The kinds are looked up by child index, so the order of the nodes under this root matters.
    Platform::Node* root = Global::Instance()->raceCamRoot;
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->Child(0)->GetComponent<VirtualCameraController>(), nullptr);
    EXPECT_NE(root->Child(1)->GetComponent<ThirdPersonCameraController>(), nullptr);
    auto* track = root->Child(2)->GetComponent<TrackCameraController>();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->UpdateMode, RaceCameraController::UpdateType::LateUpdate);
    EXPECT_TRUE(track->IsSinglePlayerCamera);
    EXPECT_EQ(root->Child(3)->GetComponent<RaceCameraController>(), nullptr) << "the chase brings its own";
}

} // namespace
