// The camera kinds a race may list besides the drag race's: behind a car, and through the rig.
#include "../RaceTestSupport.h"

#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/VirtualCamera.h"
#include "platform/VirtualCameraDriver.h"
#include "race/BaseController.h"
#include "race/dormant/ThirdPersonCameraController.h"
#include "race/dormant/VirtualCameraController.h"

#include <cmath>

using namespace Quarvel;
using namespace RaceTest;
using Platform::Vec3;

namespace {

using RaceCameraKinds = RaceFixture;

// Steps the two camera controllers with a fixed frame of 0.02 s and checks whom they follow and
// where they aim. The tests fill the target lists directly and run one host step, in which the
// controller picks its target. The third-person camera then moves a small share of the way by
// itself, while the rig controller passes a follow point to whichever virtual camera is live.
// RefreshTargets drops the held target, so the lists are filled again before the next step that
// needs one.
TEST_F(RaceCameraKinds, ThirdPersonTakesTheFirstHumanElseABotAndClosesInBehindIt) {
    Platform::Host& host = game.Host();
    Platform::Node* human = host.CreateNode("Human");
    Platform::Node* bot = host.CreateNode("Bot");
    human->SetPosition({0, 0, 100});
    bot->SetPosition({5, 0, 0});
    auto* cam = host.CreateNode("Chase")->AddComponent<ThirdPersonCameraController>();
    EXPECT_TRUE(cam->IsSinglePlayerCamera);
    cam->botTargets = {bot};
    host.RunFrames(1, 0.02);
    EXPECT_EQ(cam->_target, bot) << "no human: the first bot";
    // Behind the bot (it faces +z) by Distance, up by Height; the camera closes in by 0.002 a step.
    EXPECT_NEAR(cam->_targetPosition.z, -5.5f, 1e-4);
    EXPECT_NEAR(cam->_targetPosition.y, 2.5f, 1e-4);
    const Vec3 p = cam->GetNode().Position();
    // The camera starts at x 0 and the bot stands at x 5, so one step of 0.002 moves it to 0.01.
    EXPECT_NEAR(p.x, 5 * 0.002f, 1e-4);

    cam->RefreshTargets();
    EXPECT_EQ(cam->_target, nullptr);
    // The human stands 100 away and the bot close by, yet the human is taken: the list decides,
    // not the distance.
    cam->humanTargets = {human};
    cam->botTargets = {bot};
    host.RunFrames(1, 0.02);
    EXPECT_EQ(cam->_target, human);
}

TEST_F(RaceCameraKinds, ThirdPersonLooksTowardTheSteeringSide) {
    Platform::Host& host = game.Host();
    Platform::Node* car = host.CreateNode("Car");
    auto* controller = car->AddComponent<BaseController>();
    auto* cam = host.CreateNode("Chase")->AddComponent<ThirdPersonCameraController>();
    cam->humanTargets = {car};
    // The steering side must be set before the step, because the offset is worked out during it: 5
    // * 0.5 * 0.02 = 0.05.
    controller->RightPressed();
    host.RunFrames(1, 0.02);
    // Aim 5 to the right; the offset moves 0.5 * 0.02 of the way per step.
    EXPECT_NEAR(cam->currentLateralOffset.x, 5 * 0.01f, 1e-4);
    controller->RightReleased();
    // With the key up the aim no longer lies to the right, so the offset starts to shrink from
    // 0.05, gradually and not at once.
    host.RunFrames(1, 0.02);
    EXPECT_LT(cam->currentLateralOffset.x, 5 * 0.01f);
}

TEST_F(RaceCameraKinds, VirtualHandsTheFirstHumansFollowPointToTheLiveRigCamera) {
    Platform::Host& host = game.Host();
    Platform::Node* node = host.CreateNode("RigRace");
    // The driver goes on the node before the controller, whose brain is checked as soon as it has
    // been added. A disabled driver is found too.
    node->AddComponent<Platform::VirtualCameraDriver>()->SetEnabled(false);
    auto* cam = node->AddComponent<VirtualCameraController>();
    EXPECT_NE(cam->brain, nullptr);
    host.RunFrames(1, 0.02);
    EXPECT_EQ(cam->_target, nullptr) << "no human yet";

    Platform::Node* car = host.CreateNode("Car");
    auto* controller = car->AddComponent<BaseController>();
    // The follow point is a child of the car, so it moves along with it.
    controller->CameraFollowTarget = host.CreateNode("Follow", car);
    cam->humanTargets = {car};
    Platform::VirtualCamera* live = Platform::VirtualCamera::Live();
    // A camera is made only if none is live yet. The check below asks for the live one again,
    // since that is the camera the controller writes to.
    if (live == nullptr) live = host.CreateNode("Virtual")->AddComponent<Platform::VirtualCamera>();
    host.RunFrames(1, 0.02);
    EXPECT_EQ(cam->_target, car);
    EXPECT_EQ(Platform::VirtualCamera::Live()->follow.Get(), controller->CameraFollowTarget);
    cam->RefreshTargets();
    EXPECT_EQ(cam->_target, nullptr);
    EXPECT_TRUE(cam->humanTargets.empty());
}

} // namespace
