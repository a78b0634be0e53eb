// The cameras the game boots with: the main camera in its rig with the virtual-camera pieces the
// map camera drives, and the four race cameras waiting under their root.
#include "core/Global.h"
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/VirtualCamera.h"
#include "platform/VirtualCameraConfiner2D.h"
#include "platform/VirtualCameraDriver.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraBoot, TheMainCameraRigAndTheRaceCamerasAreBuiltAtBoot) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    Platform::Host& host = game.Host();
    const Quarvel::Global* global = Quarvel::Global::Instance();
    ASSERT_NE(global, nullptr);
    Platform::Node* main = host.Find("Global/CameraRig/MainCamera");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(global->mainCam, main->GetComponent<Platform::Camera>());
    EXPECT_EQ(Platform::Camera::Active(), global->mainCam);
    const auto* driver = main->GetComponent<Platform::VirtualCameraDriver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->Enabled()) << "off until a map asks for a confined view";
    Platform::Node* virtualCamera = host.Find("Global/CameraRig/VirtualCamera");
    ASSERT_NE(virtualCamera, nullptr);
    EXPECT_NE(virtualCamera->GetComponent<Platform::VirtualCamera>(), nullptr);
    EXPECT_NE(virtualCamera->GetComponent<Platform::VirtualCameraConfiner2D>(), nullptr);
    // The idle world's origin, where the car stands, is in front of the camera and on the screen.
    const Platform::Vec3 car = global->mainCam->WorldToScreenPoint({0, 0, 0});
    EXPECT_GT(car.z, 0);
    EXPECT_NEAR(car.x, Platform::Screen::Width() / 2, 1);
    EXPECT_GT(car.y, Platform::Screen::Height() / 2);
    EXPECT_LT(car.y, Platform::Screen::Height());

    ASSERT_NE(global->raceCamRoot, nullptr);
    ASSERT_EQ(global->raceCamRoot->ChildCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        Platform::Node* race = global->raceCamRoot->Child(i);
        SCOPED_TRACE(race->Name());
        EXPECT_FALSE(race->ActiveSelf());
        const auto* camera = race->GetComponent<Platform::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_GT(camera->depth, global->mainCam->depth);
    }
    // Shown, the stage race camera takes over; hidden again, the main camera is back. The idle
    // world's show switched the race camera root off.
    EXPECT_FALSE(global->raceCamRoot->ActiveSelf());
    global->raceCamRoot->SetActive(true);
    global->raceCamRoot->Child(2)->SetActive(true);
    EXPECT_EQ(Platform::Camera::Active(), global->raceCamRoot->Child(2)->GetComponent<Platform::Camera>());
    global->raceCamRoot->Child(2)->SetActive(false);
    EXPECT_EQ(Platform::Camera::Active(), global->mainCam);
}

} // namespace
