// The lane slider's mapping, its leans and a track too narrow to slide on; the off-screen
// pointer's scale, its whole show distance and its ray to the screen's edge.
#include "ChaseHost.h"

#include "escape/CarSliderControl.h"
#include "escape/OffScreenPointer.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"

using namespace Quarvel;
using namespace ChaseTest;

namespace {

// Checks the lane slider by sending it drags on a small host, and the off-screen pointer through
// its static calculations alone. Slider tests build a track of a chosen width, drag from 0, and
// read the result from the player's target z, the handle's position and the lean flags. SetUp
// places the run without starting it, so movement is switched on by hand. The pointer tests need
// no host: they pass in distances, ranges or a frame and compare the number or point that comes
// back.
class SliderTest : public ChaseHost {
protected:
    void SetUp() override {
        ChaseHost::SetUp();
        player = Car<PlayerController>("Player", {});
        PlaceRun({}, player);
        player->canMove = true;
    }
    // A track of that width with a handle of 40 and margins of 30: half travel (width - 100) / 2.
    CarSliderControl* Slider(float width) {
        Platform::Node* track = host.CreateNode("Track");
        track->AddComponent<Platform::RectTransform>()->sizeDelta = Platform::Vec2{width, 60};
        Platform::Node* handle = track->AddChild("Handle");
        handle->AddComponent<Platform::RectTransform>()->sizeDelta = Platform::Vec2{40, 60};
        auto* slider = track->AddComponent<CarSliderControl>();
        slider->track = track;
        slider->handle = handle;
        slider->Init(player);
        return slider;
    }
    PlayerController* player = nullptr;
};

TEST_F(SliderTest, TheHandlesEndsAndMiddleAreTheLanesEdgesAndMiddle) {
    CarSliderControl* slider = Slider(500);
    const struct {
        float x, z;
    } cases[] = {{-200, -11}, {200, -5}, {0, -8}, {-400, -11}, {100, -6.5f}};
    // With a half travel of 200 and lanes from -11 to -5, x maps to -8 + 3 * x / 200, so 100 gives
    // -6.5. A drag to -400 stops at the lane edge, -11.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        slider->BeginDragAt(0);
        slider->DragAt(c.x);
        EXPECT_FLOAT_EQ(player->_targetPos.z, c.z);
        slider->EndDrag();
    }
    // The target is still -6.5 from the last case above, so that case must stay last. A drag to
    // 200 would otherwise move it to -5.
    player->canChangeLine = false;
    slider->BeginDragAt(0);
    slider->DragAt(200);
    EXPECT_FLOAT_EQ(player->_targetPos.z, -6.5f) << "no lane change while the probes forbid it";
    EXPECT_FLOAT_EQ(slider->handle->LocalPosition().x, 200) << "the handle still follows";
}

TEST_F(SliderTest, ADragOfMoreThanFortyUnitsLeansOnceAndBackPastTheStartEndsIt) {
    // HandleMul 0.1 of a half travel of 200: 40 units.
    CarSliderControl* slider = Slider(500);
    slider->BeginDragAt(0);
    slider->DragAt(-30);
    EXPECT_FALSE(slider->playLeft);
    slider->DragAt(-40);
    EXPECT_FALSE(slider->playLeft) << "exactly 40 is not past it";
    slider->DragAt(-41);
    EXPECT_TRUE(slider->playLeft);
    slider->DragAt(-60);
    EXPECT_TRUE(slider->playLeft);
    slider->DragAt(-10);
    EXPECT_TRUE(slider->playLeft) << "back, but not past the start";
    // Crossing the start from left to right ends the left lean and moves the start to 5. The next
    // drag, to 46, is then 41 units from the new start, just past the threshold.
    slider->DragAt(5);
    EXPECT_EQ(slider->currentState, CarSliderControl::HandleState::Right);
    EXPECT_FALSE(slider->playLeft);
    EXPECT_FLOAT_EQ(slider->beginX, 5);
    slider->DragAt(46);
    EXPECT_TRUE(slider->playRight);
    slider->EndDrag();
    EXPECT_FALSE(slider->playRight);
    EXPECT_EQ(slider->currentState, CarSliderControl::HandleState::Base);
}

// Widths 100 and 60 give half travels of 0 and -20, so there is no usable range to divide by and
// both drags must land on the middle lane, -8.
TEST_F(SliderTest, ATrackNoWiderThanTheHandleAndMarginsSteersToTheMiddleLoggedOnce) {
    for (float width : {100.0f, 60.0f}) {
        SCOPED_TRACE(width);
        Platform::LogCapture log;
        CarSliderControl* slider = Slider(width);
        for (float x : {-50.0f, 50.0f}) {
            slider->BeginDragAt(0);
            slider->DragAt(x);
            EXPECT_FLOAT_EQ(player->_targetPos.z, -8);
            slider->EndDrag();
        }
        // Two drags on one slider still give a single error. The capture and the slider are new
        // for each width, so the counts don't add up across widths.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "no wider"), 1);
    }
}

// The scale is 1 - distance / show distance, held between the two ends of the range: 5 of 30 gives
// 25/30, while 25 of 30 would give about 0.17 and is raised to 0.5. Only beyond the show distance
// does it drop to 0.
TEST(OffScreenPointerTest, TheTipShrinksWithDistanceUpToTheWholeShowDistance) {
    const std::vector<float> range{0.5f, 1};
    EXPECT_NEAR(OffScreenPointer::TipScale(5, 30, range), 25.0f / 30, 1e-5f);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipScale(0, 30, range), 1);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipScale(25, 30, range), 0.5f) << "not below the smallest scale";
    EXPECT_FLOAT_EQ(OffScreenPointer::TipScale(30, 30, range), 0.5f);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipScale(30.5f, 30, range), 0) << "hidden past the show distance";
    // The fraction is cut off, not rounded, so a car at 30.5 is already hidden although the raw
    // setting is 30.9.
    EXPECT_EQ(OffScreenPointer::ShowDistance(30.9f), 30);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipScale(30.5f, OffScreenPointer::ShowDistance(30.9f), range), 0);
}

// The height runs linearly from 100 to 200 over the show distance, so 15 of 30 gives 150, and 60
// is held at the far end. Down mode swaps the two ends.
TEST(OffScreenPointerTest, TheTipSitsHigherTheFurtherTheCarUnlessInDownMode) {
    EXPECT_FLOAT_EQ(OffScreenPointer::TipY(0, 30, 100, 200, false), 100);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipY(15, 30, 100, 200, false), 150);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipY(60, 30, 100, 200, false), 200);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipY(0, 30, 100, 200, true), 200);
    EXPECT_FLOAT_EQ(OffScreenPointer::TipY(60, 30, 100, 200, true), 100);
}

// The nearer crossing wins. From (60, 120) along (1, 1) the right edge is 50 steps away and the
// top 100, giving (110, 170); along (0.2, 1) the top comes first, after 100 steps, at x 80.
TEST(OffScreenPointerTest, TheRayLeavesTheFrameAtTheEdgeItMeetsFirst) {
    const Platform::Rect frame{10, 20, 100, 200}; // x 10..110, y 20..220
    const struct {
        Platform::Vec2 p, d, hit;
    } cases[] = {
        {{60, 120}, {1, 0}, {110, 120}},   // right edge
        {{60, 120}, {-1, 0}, {10, 120}},   // left edge
        {{60, 120}, {0, 1}, {60, 220}},    // top edge
        {{60, 120}, {1, 1}, {110, 170}},   // a side before the top
        {{60, 120}, {0.2f, 1}, {80, 220}}, // the top before a side
        {{60, 120}, {0, 0}, {60, 120}},    // no direction: where it starts
        {{200, 120}, {1, 0}, {110, 120}},  // from outside: clamped into the frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.y);
        const Platform::Vec2 hit = OffScreenPointer::RayToFrameEdge(c.p, c.d, frame);
        EXPECT_NEAR(hit.x, c.hit.x, 1e-3f);
        EXPECT_NEAR(hit.y, c.hit.y, 1e-3f);
    }
}

} // namespace
