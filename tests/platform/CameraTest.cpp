/*
 * Checks that points survive the trip between world, screen and a rectangle's local space, with
 * and without a camera, and that anchored rectangles end up where their offsets put them. Each
 * test builds its scene from its own Host and reads positions back at once, without running a
 * frame. The two round-trip tests share one helper and one tilted rectangle, so overlay and camera
 * canvases face the same checks. The expected pixels rest on a 1242 by 2688 screen with its origin
 * at the bottom left, so another size breaks them.
 */
#include "UiTestSupport.h"

#include "platform/Camera.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace uitest;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 0.05f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Also compares z, which for a screen point is the distance ahead of the camera, so a wrong depth
// fails even when the pixel is right.
void ExpectNear(Vec3 a, Vec3 b, float eps = 0.05f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A rotated, scaled rectangle with an off-centre pivot: its corners and centre go to the screen
// and come back to the same local points.
void CheckRoundTrips(const Node& rect, const Camera* camera) {
    Vec3 local[4], world[4];
    rect.Rect()->GetLocalCorners(local);
    rect.Rect()->GetWorldCorners(world);
    for (int i = 0; i < 4; ++i) {
        Vec2 screen = RectUtility::WorldToScreenPoint(camera, world[i]);
        Vec2 back;
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, back));
        ExpectNear(back, local[i].xy());
        // The corner is moved 1% of the way to the centre, because on the exact edge rounding
        // could put it on either side.
        Vec2 inside = screen + (RectUtility::CenterOnScreen(rect, camera) - screen) * 0.01f;
        EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(rect, inside, camera));
    }
    Vec2 centre;
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(rect, RectUtility::CenterOnScreen(rect, camera), camera, centre));
    // Local points are measured from the pivot, so for TiltedRect the centre is (90, -24), not
    // zero: 300 * (0.5 - 0.2) and 120 * (0.5 - 0.7).
    ExpectNear(centre, rect.Rect()->GetRect().center());
    EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(rect, {-50, -50}, camera));
}

// The pivot is off-centre and the scale uneven on top of a turn, so a conversion that skips one of
// them, or applies them in the wrong order, misses the expected point.
Node* TiltedRect(Node* canvas) {
    Node* rect = Box(canvas, "Tilted", {400, 900}, {300, 120});
    rect->Rect()->pivot = {0.2f, 0.7f};
    rect->SetLocalEulerAngles({0, 0, 30});
    rect->SetLocalScale({1.5f, 0.5f, 1});
    return rect;
}

// With a null camera, world units are screen pixels: corner 0 is the bottom left of the screen and
// corner 2 the top right.
TEST(Camera, ScreenToRectangleRoundTripsOnAnOverlayCanvas) {
    Host host;
    EXPECT_EQ(Screen::Size(), (Vec2{1242, 2688}));
    Node* canvas = MakeCanvas(host, "Canvas");
    Vec3 corners[4];
    canvas->Rect()->GetWorldCorners(corners);
    ExpectNear(corners[0], {0, 0, 0});
    ExpectNear(corners[2], {1242, 2688, 0});
    CheckRoundTrips(*TiltedRect(canvas), nullptr);
}

TEST(Camera, ScreenToRectangleRoundTripsThroughCameras) {
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Host host;
        Node* camNode = host.CreateNode("UICamera");
        camNode->SetPosition({10, 20, -50});
        auto* camera = camNode->AddComponent<Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 8;
        Node* canvas = MakeCanvas(host, "Canvas");
        auto* c = canvas->GetComponent<Canvas>();
        c->renderMode = RenderMode::ScreenSpaceCamera;
        c->worldCamera = camera;
        c->planeDistance = 30;
        // The canvas fills the camera's view.
        Vec3 corners[4];
        canvas->Rect()->GetWorldCorners(corners);
        // The depth of 30 is the canvas's planeDistance, whatever the camera's own position.
        ExpectNear(camera->WorldToScreenPoint(corners[0]), {0, 0, 30}, 0.5f);
        ExpectNear(camera->WorldToScreenPoint(corners[2]), {1242, 2688, 30}, 0.5f);
        CheckRoundTrips(*TiltedRect(canvas), camera);
        EXPECT_EQ(EventCameraOf(*canvas->Find("Tilted")), camera);
    }
}

TEST(Camera, WorldAndScreenConversions) {
    Host host;
    Node* node = host.CreateNode("Cam");
    node->SetPosition({0, 0, -10});
    auto* camera = node->AddComponent<Camera>();
    // At 90 degrees half the view height equals the distance, as tan 45 is 1: 10 units ahead, the
    // top edge is 10 units up.
    camera->fieldOfView = 90;
    // A point straight ahead lands mid-screen; half the height up at distance d is the top edge.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {621, 1344, 10});
    ExpectNear(camera->WorldToScreenPoint({0, 10, 0}), {621, 2688, 10});
    ExpectNear(camera->ScreenToWorldPoint({621, 2688, 10}), {0, 10, 0});
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    Ray ray = camera->ScreenPointToRay({621, 1344});
    ExpectNear(ray.direction, {0, 0, 1});

    camera->orthographic = true;
    camera->orthographicSize = 5;
    // The height on screen no longer depends on distance, but z still reports it: 3 - (-10) = 13.
    ExpectNear(camera->WorldToScreenPoint({0, 5, 3}), {621, 2688, 13});
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {-5.0f * 1242 / 2688, -5, 0});
    // A turned camera: looking along +X, the world +Z is to its left.
    node->SetEulerAngles({0, 90, 0});
    ExpectNear(camera->WorldToScreenPoint({5, 0, -10}), {621, 1344, 5});
    EXPECT_LT(camera->WorldToScreenPoint({5, 0, -9}).x, 621);
}

TEST(RectTransformTest, AnchorsOffsetsSizeAndCorners) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Node* parent = Box(canvas, "Parent", {621, 1344}, {1000, 500});
    Node* child = parent->AddChild("Child");
    RectTransform* r = child->AddComponent<RectTransform>();
    r->SetAnchors({0, 0}, {1, 1}); // stretch
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    // Stretched, the size is the parent's less the insets: 1000 - 10 - 30 = 960 and 500 - 20 - 40
    // = 440.
    EXPECT_EQ(r->Size(), (Vec2{960, 440}));
    EXPECT_EQ(r->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(r->OffsetMax(), (Vec2{-30, -40}));
    Vec3 world[4];
    r->GetWorldCorners(world);
    ExpectNear(world[0], {121 + 10, 1094 + 20, 0});
    ExpectNear(world[2], {1121 - 30, 1594 - 40, 0});
    parent->Rect()->sizeDelta = {2000, 500}; // the stretched child follows its parent
    EXPECT_EQ(r->Size(), (Vec2{1960, 440}));

    r->SetAnchors({1, 1}, {1, 1});
    r->pivot = {1, 1};
    r->sizeDelta = {100, 50};
    r->anchoredPosition = {-5, -5};
    r->GetWorldCorners(world);
    // The parent is 2000 wide by now, so its right edge is 621 + 1000 and its top 1344 + 250;
    // anchor and pivot both sit at that corner.
    ExpectNear(world[2], {621 + 1000 - 5, 1344 + 250 - 5, 0});
    child->SetPosition({621, 1344, 0}); // moving the node moves the anchored position
    EXPECT_EQ(r->anchoredPosition, (Vec2{-1000, -250}));
}

} // namespace
