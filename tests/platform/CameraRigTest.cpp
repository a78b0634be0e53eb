#include "UiTestSupport.h"

#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/VirtualCamera.h"
#include "platform/VirtualCameraConfiner2D.h"
#include "platform/VirtualCameraDriver.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace uitest;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

Camera* MakeCamera(Host& host, const std::string& name, Vec3 position, float depth = 0) {
    Node* node = host.CreateNode(name);
    node->SetPosition(position);
    Camera* camera = node->AddComponent<Camera>();
    camera->depth = depth;
    return camera;
}

TEST(CameraRig, TheActiveCameraIsTheEnabledOneOfHighestDepthOutsideCanvases) {
    Host host;
    EXPECT_EQ(Camera::Active(), nullptr);
    Camera* main = MakeCamera(host, "Main", {0, 0, -10});
    EXPECT_EQ(Camera::Active(), main);
    // A camera under a canvas renders that canvas only.
    Node* canvas = MakeCanvas(host, "Canvas");
    canvas->AddChild("UiCamera")->AddComponent<Camera>()->depth = 5;
    EXPECT_EQ(Camera::Active(), main);
    // A race camera shown above it in depth takes over, and hands back when hidden.
    Camera* race = MakeCamera(host, "Race", {0, 0, -5}, 1);
    race->GetNode().SetActive(false);
    EXPECT_EQ(Camera::Active(), main);
    race->GetNode().SetActive(true);
    EXPECT_EQ(Camera::Active(), race);
    race->SetEnabled(false);
    EXPECT_EQ(Camera::Active(), main);
    race->SetEnabled(true);
    host.Destroy(&race->GetNode());
    EXPECT_EQ(Camera::Active(), main);
}

TEST(CameraRig, WorldToScreenThroughPerspectiveAndOrthographicCameras) {
    Host host;
    Camera* camera = MakeCamera(host, "Main", {0, 0, -10});
    const float w = 1242, h = 2688;
    const float f = (h / 2) / std::tan(30 * kDegToRad); // 60 degrees of view
    struct Case {
        Vec3 world, screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {w / 2, h / 2, 10}},                  // the centre
        {{1, 2, 0}, {w / 2 + f / 10, h / 2 + 2 * f / 10, 10}}, // off-centre, y up
        {{0, 0, 10}, {w / 2, h / 2, 20}},                 // further away
        {{3, 0, -15}, {w / 2 - 3 * f / 5, h / 2, -5}},    // behind: mirrored, z below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        const Vec3 s = camera->WorldToScreenPoint(c.world);
        ExpectNear(s, c.screen, 0.05f);
        if (s.z > 0) ExpectNear(camera->ScreenToWorldPoint(s), c.world); // the round trip
    }
    // Orthographic: orthographicSize units from the centre to the top edge, the aspect across.
    camera->orthographic = true;
    camera->orthographicSize = 5;
    ExpectNear(camera->WorldToScreenPoint({0, 5, 0}), {w / 2, h, 10});
    ExpectNear(camera->WorldToScreenPoint({-5 * w / h, -5, 3}), {0, 0, 13});
    ExpectNear(camera->ScreenToWorldPoint({w, h, 10}), {5 * w / h, 5, 0});
    // A turned camera: the point ahead of it is the centre.
    camera->orthographic = false;
    camera->GetNode().SetRotation(Quat::LookRotation({1, 0, 0}));
    ExpectNear(camera->WorldToScreenPoint(Vec3{4, 0, -10}), {w / 2, h / 2, 4});
}

TEST(CameraRig, ScreenToAWorldCanvasThroughTheActiveCamera) {
    Host host;
    Camera* camera = MakeCamera(host, "Main", {0, 1, -10});
    Node* canvas = host.CreateNode("3DCanvas");
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    canvas->Rect()->sizeDelta = {400, 300};
    canvas->SetPosition({2, 1, 0});
    canvas->SetLocalScale({0.01f, 0.01f, 0.01f});
    // Without a camera of its own the canvas is seen through the active one.
    EXPECT_EQ(canvas->GetComponent<Canvas>()->EventCamera(), camera);
    const Vec2 centre = camera->WorldToScreenPoint({2, 1, 0}).xy();
    Vec2 local;
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*canvas, centre, camera, local));
    EXPECT_NEAR(local.x, 0, 0.1f);
    EXPECT_NEAR(local.y, 0, 0.1f);
    // A corner of the canvas (2 units wide in the world) lands on its corner pixel.
    const Vec2 corner = camera->WorldToScreenPoint({4, 2.5f, 0}).xy();
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*canvas, corner, camera, local));
    EXPECT_NEAR(local.x, 200, 0.5f);
    EXPECT_NEAR(local.y, 150, 0.5f);
    EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(*canvas, centre, camera));
    EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(*canvas, {5, 5}, camera));
}

TEST(CameraRig, ConfinerKeepsAnOrthographicViewInsideItsBox) {
    Host host;
    Camera* camera = MakeCamera(host, "Main", {0, 0, -10});
    camera->orthographic = true;
    camera->orthographicSize = 5;
    const float halfWidth = 5 * camera->Aspect();
    Node* box = host.CreateNode("相机限制");
    box->SetPosition({10, 0, 0});
    auto* shape = box->AddComponent<BoxCollider2D>();
    shape->size = {40, 30}; // x from -10 to 30, y from -15 to 15
    auto* confiner = host.CreateNode("VCam")->AddComponent<VirtualCameraConfiner2D>();
    confiner->boundingShape2D = shape;
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{10, 0, -10}, {10, 0, -10}},                   // inside: unchanged
        {{-20, 0, -10}, {-10 + halfWidth, 0, -10}},     // held at the left edge
        {{100, 40, -10}, {30 - halfWidth, 10, -10}},    // right and top edges at once
        {{10, -15, -3}, {10, -10, -3}},                 // z is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        ExpectNear(confiner->Confine(c.in, *camera), c.out);
    }
    // A view taller than the box is centred on it on that axis only.
    camera->orthographicSize = 20;
    ExpectNear(confiner->Confine({0, 7, -10}, *camera), {0, 0, -10});
    // Without an enabled shape nothing changes; a perspective camera keeps its position in the box.
    shape->SetEnabled(false);
    ExpectNear(confiner->Confine({-50, 7, -10}, *camera), {-50, 7, -10});
    shape->SetEnabled(true);
    camera->orthographic = false;
    ExpectNear(confiner->Confine({-50, 7, -10}, *camera), {-10, 7, -10});
    // The box follows its node's scale.
    box->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(shape->WorldBounds(), (Rect{0, -7.5f, 20, 15}));
}

TEST(CameraRig, TheDriverPutsItsCameraAtTheLiveVirtualCameraEachLateFrame) {
    Host host;
    Camera* camera = MakeCamera(host, "Main", {0, 0, -10});
    auto* driver = camera->GetNode().AddComponent<VirtualCameraDriver>();
    Node* car = host.CreateNode("Car");
    Node* low = host.CreateNode("Low");
    auto* lowCam = low->AddComponent<VirtualCamera>();
    lowCam->priority = 5;
    low->SetPosition({3, 3, 3});
    Node* high = host.CreateNode("High");
    high->SetEulerAngles({20, 0, 0});
    auto* highCam = high->AddComponent<VirtualCamera>();
    highCam->follow = car;
    highCam->offset = {0, 2, -6};
    EXPECT_EQ(VirtualCamera::Live(), highCam);
    car->SetPosition({5, 0, 0});
    host.RunFrames(1);
    ExpectNear(camera->GetNode().Position(), {5, 2, -6});
    EXPECT_NEAR(Quat::Angle(camera->GetNode().Rotation(), Quat::Euler(20, 0, 0)), 0, 0.01f);
    // The follow is kept up each frame.
    car->SetPosition({9, 0, 0});
    host.RunFrames(1);
    ExpectNear(camera->GetNode().Position(), {9, 2, -6});
    // The live one gone, the next by priority takes over (its own position without a follow).
    high->SetActive(false);
    host.RunFrames(1);
    ExpectNear(camera->GetNode().Position(), {3, 3, 3});
    // Disabled, the driver leaves the camera where it is put.
    driver->SetEnabled(false);
    camera->GetNode().SetPosition({0, 0, -20});
    host.RunFrames(1);
    ExpectNear(camera->GetNode().Position(), {0, 0, -20});
}

TEST(CameraRig, TheConfinerBesideTheLiveVirtualCameraBoundsTheDrivenCamera) {
    Host host;
    Camera* camera = MakeCamera(host, "Main", {0, 0, -10});
    camera->orthographic = true;
    camera->orthographicSize = 2;
    camera->GetNode().AddComponent<VirtualCameraDriver>();
    Node* vcam = host.CreateNode("VirtualCamera");
    vcam->AddComponent<VirtualCamera>();
    auto* confiner = vcam->AddComponent<VirtualCameraConfiner2D>();
    auto* shape = host.CreateNode("Box")->AddComponent<BoxCollider2D>();
    shape->size = {20, 20};
    confiner->boundingShape2D = shape;
    vcam->SetPosition({50, -50, -10});
    host.RunFrames(1);
    ExpectNear(camera->GetNode().Position(), {10 - 2 * camera->Aspect(), -8, -10});
}

} // namespace
