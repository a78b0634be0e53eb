// The world through the active camera: where a world object is drawn is where the camera projects
// it, a touch there reaches a world canvas's control, and a camera of higher depth takes over.
#include "WindowTestSupport.h"
#include "platform/UiTestSupport.h"

#include "platform/Camera.h"
#include "platform/LineRenderer.h"
#include "platform/MeshRenderer.h"
#include "platform/SortingGroup.h"
#include "platform/TrailRenderer.h"
#include "support/AllocationCounter.h"

using namespace windowtest;

namespace {

// Opaque, so a drawn pixel can be compared exactly with ToRgb: this one reads back as (26, 204,
// 51).
constexpr Color Green{0.1f, 0.8f, 0.2f, 1};
constexpr Color Blue{0.1f, 0.2f, 0.9f, 1};

class WorldDrawTest : public DrawingFixture {
protected:
    void SetUp() override {
        // The base comes first: it sets the 400 by 300 screen that the projection depends on.
        DrawingFixture::SetUp();
        Node* node = host.CreateNode("MainCamera");
        // The camera looks along +z, so objects at z 0 are 10 units ahead of it.
        node->SetPosition({0, 0, -10});
        camera = node->AddComponent<Camera>();
    }
    // A world-space canvas 2 x 1 units (200 x 100 pixels at a hundredth of a unit) at `at`, with
    // a button filling it.
    Button* WorldButton(Vec3 at, Color color) {
        // Each call reuses this name, so a lookup by name with two canvases has to be checked for
        // which one it found.
        Node* canvas = host.CreateNode("3DCanvas");
        canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        canvas->Rect()->sizeDelta = {200, 100};
        canvas->SetPosition(at);
        canvas->SetLocalScale({0.01f, 0.01f, 0.01f});
        Button* button = uitest::MakeButton(canvas, "E_SpeedUpBtn", {100, 50}, {200, 100});
        // With both anchors in the lower left corner, {100, 50} is the middle of the 200 by 100
        // canvas.
        button->GetNode().Rect()->SetAnchors({0, 0}, {0, 0});
        button->GetNode().GetComponent<Image>()->color = color;
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }
    // Uses the fixture's own camera even while another one is active.
    Vec2 Projected(Vec3 world) const { return camera->WorldToScreenPoint(world).xy(); }
    Camera* camera = nullptr;
    int clicks = 0;
};

TEST_F(WorldDrawTest, AWorldCanvasControlIsDrawnAtItsProjectedPixelAndTappedThere) {
    WorldButton({1, 0.5f, 0}, Green);
    const Vec2 centre = Projected({1, 0.5f, 0});
    // Makes sure the expected point is off the middle, so a button drawn at the screen's centre by
    // mistake cannot pass.
    ASSERT_GT(centre.x, Width / 2);
    Draw();
    EXPECT_EQ(At(centre.x, centre.y), ToRgb(Green));
    // World units read as pixels would put a 200 by 100 rectangle around (1, 0.5), which covers
    // (5, 5). The tap there checks the same mistake for touches.
    EXPECT_EQ(At(5, 5), Background()) << "not at the canvas's world units taken as pixels";
    host.Pointers().TapAt({5, 5});
    EXPECT_EQ(clicks, 0);
    host.Pointers().TapAt(centre);
    EXPECT_EQ(clicks, 1);
    // Pressing it by name aims at the same point.
    PressResult press = host.Pointers().Press("3DCanvas/E_SpeedUpBtn");
    EXPECT_TRUE(press.Clicked()) << press.Describe();
    EXPECT_NEAR(press.point.x, centre.x, 0.5f);
    EXPECT_NEAR(press.point.y, centre.y, 0.5f);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WorldDrawTest, AScreenOverlayTakesTheTouchOverAWorldControlUnderIt) {
    WorldButton({0, 0, 0}, Green);
    Node* canvas = uitest::MakeCanvas(host, "Overlay");
    int overlayClicks = 0;
    uitest::MakeButton(canvas, "Cover", {Width / 2, Height / 2}, {60, 60})->onClick.AddListener([&] { ++overlayClicks; });
    host.Pointers().TapAt({Width / 2, Height / 2});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(clicks, 0);
    // A press by name does not fall through to the overlay's button; it reports that something
    // lies in front.
    PressResult press = host.Pointers().Press("3DCanvas/E_SpeedUpBtn");
    EXPECT_EQ(press.outcome, PressOutcome::Blocked);
}

TEST_F(WorldDrawTest, ARaceCameraOfHigherDepthTakesOverTheDrawing) {
    Node* road = host.CreateNode("Road");
    road->SetPosition({0, -1, 0});
    road->AddComponent<MeshRenderer>()->size = {2, 0.2f, 2};
    Draw();
    // The road is 0.2 high around y -1, so y -0.9 is its top face.
    const Vec2 underMain = Projected({0, -0.9f, 0});
    EXPECT_NE(At(underMain.x, underMain.y), Background());
    Node* race = host.CreateNode("StageRaceCamera");
    race->SetPosition({6, 0, -10});
    race->AddComponent<Camera>()->depth = 1;
    // The drawing checks below mean nothing unless the new camera has really taken over.
    ASSERT_EQ(Camera::Active(), race->GetComponent<Camera>());
    Draw();
    EXPECT_EQ(At(underMain.x, underMain.y), Background()) << "the road moved off to the left";
    const Vec2 underRace = race->GetComponent<Camera>()->WorldToScreenPoint({0, -0.9f, 0}).xy();
    // At() does not check its range, so the point must be on the screen before its pixel is read.
    ASSERT_GE(underRace.x, 0);
    EXPECT_NE(At(underRace.x, underRace.y), Background());
    // With the race camera's node inactive, the main camera draws again and the road is back at
    // its first place.
    race->SetActive(false);
    Draw();
    EXPECT_NE(At(underMain.x, underMain.y), Background());
}

TEST_F(WorldDrawTest, ARoadRunningPastTheCameraShowsUpToTheNearPlane) {
    Node* road = host.CreateNode("Road");
    road->SetPosition({0, -1, 0});
    road->AddComponent<MeshRenderer>()->size = {2, 0.2f, 40}; // from 10 behind the camera to 30 ahead
    Draw();
    // The road spans z -20 to 20 and the camera stands at -10, so part of it lies behind and
    // cannot be projected. It has to be cut at the near plane, not dropped whole; z -5 is only 5
    // units ahead.
    for (float z : {-5.0f, 0.0f, 10.0f}) {
        const Vec2 p = Projected({0, -0.9f, z});
        EXPECT_NE(At(p.x, p.y), Background()) << z;
    }
    // The road reaches 1 unit to each side, so x 3 is beside it.
    const Vec2 beside = Projected({3, -0.9f, 0});
    EXPECT_EQ(At(beside.x, beside.y), Background());
}

TEST_F(WorldDrawTest, FarDrawsBeforeNearUnlessASortingGroupSaysOtherwise) {
    WorldButton({0, 0, 5}, Blue);
    WorldButton({0, 0, 0}, Green); // nearer, drawn over the far one
    Draw();
    EXPECT_EQ(At(Width / 2, Height / 2), ToRgb(Green));
    Node* far = host.Find("3DCanvas");
    // Confirms that the name found the far canvas, not the near one.
    ASSERT_EQ(far->Position().z, 5);
    // A higher sorting order outranks distance, so the far button now covers the near one.
    far->AddComponent<SortingGroup>()->sortingOrder = 1;
    Draw();
    EXPECT_EQ(At(Width / 2, Height / 2), ToRgb(Blue));
}

TEST_F(WorldDrawTest, ALineIsDrawnAsAPolylineThroughItsProjectedPoints) {
    auto* line = host.CreateNode("连线")->AddComponent<LineRenderer>();
    line->color = Blue;
    line->startWidth = line->endWidth = 0.2f;
    line->SetPositionCount(2);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    Draw();
    // The line ends at x -2 and 2; these points lie well inside, clear of its ends.
    for (float x : {-1.5f, 0.0f, 1.5f}) {
        const Vec2 p = Projected({x, 0, 0});
        EXPECT_EQ(At(p.x, p.y), ToRgb(Blue)) << x;
    }
    EXPECT_EQ(At(Width / 2, Height / 2 + 20), Background());
}

TEST_F(WorldDrawTest, ASteadyWorldFrameAllocatesNothingAfterTheFirst) {
    WorldButton({1, 0.5f, 0}, Green);
    Node* road = host.CreateNode("Road");
    road->AddComponent<MeshRenderer>()->size = {2, 0.2f, 40};
    road->AddComponent<SortingGroup>()->sortingOrder = -1;
    auto* line = host.CreateNode("连线")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(2, {1, 1, 1});
    Node* car = host.CreateNode("Car");
    car->AddComponent<TrailRenderer>()->time = 0.2f;
    // 30 frames of 0.05 seconds are 1.5 seconds, far longer than the trail's 0.2, so old points
    // are already expiring and the trail has stopped growing.
    for (int i = 0; i < 30; ++i) {
        car->SetPosition({static_cast<float>(i % 10) * 0.3f, 0, 0});
        host.RunFrames(1, 0.05);
    }
    // The first draw may allocate while buffers grow. The counted frames then redraw the same tree
    // with no host frame between them, so any allocation comes from drawing.
    Draw();
    EXPECT_EQ(SteadyFrameAllocations(), 0u);
}

} // namespace
