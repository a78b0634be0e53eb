// One reel on the fake clock: where a spin of 2 s at 2000 units a second ends, its settle into the
// target picture, and the wrap of the shown position.
#include "GuidesFixture.h"

#include "guides/view/SlotReel.h"
#include "platform/RectTransform.h"

#include <algorithm>

using namespace Quarvel;
using namespace guidestest;

namespace {

class SlotReelTest : public GuidesTest {
protected:
    // A reel over a strip of `pictures` pictures 140 high.
    SlotReel* MakeReel(int pictures, ScrollDirection direction) {
        Platform::Node* node = host.CreateNode("Reel", canvas);
        Platform::Node* strip = host.CreateNode("Strip", node);
        auto* rect = strip->AddComponent<Platform::RectTransform>();
        rect->sizeDelta = Platform::Vec2{140, 140.0f * static_cast<float>(pictures)};
        for (int k = 0; k < pictures; ++k) host.CreateNode("Picture" + std::to_string(k), strip)->AddComponent<Platform::RectTransform>();
        auto* reel = node->AddComponent<SlotReel>();
        reel->reelContent = rect;
        reel->scrollDirection = direction;
        return reel;
    }
    static float StripY(const SlotReel& reel) { return reel.reelContent->anchoredPosition.Get().y; }
};

TEST_F(SlotReelTest, SpinsFourThousandUnitsOnToItsTargetEndsThirtyShortAndSettlesInHalfASecond) {
    struct Case {
        ScrollDirection direction;
        int target;
        float farthest; // the unwrapped position where the spin ends: final - 30
        float settled;  // the strip's position once settled
    };
    // 9 pictures 140 high: maxY 1120; 4000 units leave the strip at 640 (up) or 480 (down).
    const Case cases[] = {
        {ScrollDirection::Up, 0, 4480 - 30, 0},     {ScrollDirection::Up, 4, 5040 - 30, 560},
        {ScrollDirection::Up, 8, 4480 - 30, 0},     {ScrollDirection::Down, 0, -4480 - 30, 0},
        {ScrollDirection::Down, 4, -5040 - 30, 560}, {ScrollDirection::Down, 8, -4480 - 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.direction == ScrollDirection::Up ? "up" : "down") << " to " << c.target);
        SlotReel* reel = MakeReel(9, c.direction);
        RunFrames(1);
        const double start = host.Time();
        double calledAt = -1;
        int calledWith = -1;
        reel->StartSpinWithDuration(c.target, 2, 2000, 30, 0.5f, [&](int target) {
            calledAt = host.Time() - start;
            calledWith = target;
        });
        EXPECT_EQ(reel->itemCount, 9);
        EXPECT_FLOAT_EQ(reel->itemHeight, 140);
        float farthest = 0, lowest = 0, highest = 0, atSpinEnd = 0;
        bool wrapped = true;
        for (int frame = 1; frame <= 3 * FramesPerSecond && calledAt < 0; ++frame) {
            RunFrames(1);
            const float y = StripY(*reel);
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            wrapped = wrapped && y >= -30 && y <= 1120;
            if (std::abs(reel->_currentY) > std::abs(farthest)) farthest = reel->_currentY;
            if (frame == 2 * FramesPerSecond) atSpinEnd = y;
        }
        // Seen up to the frame before the last: that frame lands on it and the stop wraps it at once.
        EXPECT_NEAR(farthest, c.farthest, 0.5);
        EXPECT_TRUE(wrapped) << "the strip went to " << lowest << " .. " << highest;
        // At 2 s the strip stands 30 below its stop and moves up into it until 2.5 s.
        EXPECT_NEAR(atSpinEnd, c.settled - 30, 3);
        EXPECT_DOUBLE_EQ(calledAt, 2.5);
        EXPECT_EQ(calledWith, c.target);
        EXPECT_FLOAT_EQ(StripY(*reel), c.settled);
        EXPECT_FLOAT_EQ(reel->_currentY, c.settled);
        EXPECT_EQ(reel->ShownIndex(), c.target % 8);
        host.Destroy(&reel->GetNode());
    }
}

TEST_F(SlotReelTest, EachStopPlaysTheStopSoundOnce) {
    SlotReel* reel = MakeReel(9, ScrollDirection::Up);
    RunFrames(1);
    reel->StartSpinWithDuration(3, 2, 2000, 30, 0.5f, nullptr);
    RunFrames(2 * FramesPerSecond - 1);
    EXPECT_EQ(Sounds(Platform::AudioEvent::Play, "SFX_GetGem"), 0u);
    RunFrames(FramesPerSecond);
    EXPECT_EQ(Sounds(Platform::AudioEvent::Play, "SFX_GetGem"), 1u);
}

TEST_F(SlotReelTest, SpinToTargetScrollsStraightThroughThePicturesBetween) {
    SlotReel* reel = MakeReel(9, ScrollDirection::Up);
    RunFrames(1);
    reel->SpinToTarget(6, 0.5f);
    float highest = 0;
    for (int i = 0; i < FramesPerSecond; ++i) {
        RunFrames(1);
        highest = std::max(highest, StripY(*reel));
    }
    EXPECT_FLOAT_EQ(StripY(*reel), 840);
    EXPECT_FLOAT_EQ(highest, 840);
    EXPECT_FALSE(reel->IsMoving());
}

TEST_F(SlotReelTest, ReEnabledReelStartsAtZero) {
    SlotReel* reel = MakeReel(9, ScrollDirection::Up);
    RunFrames(1);
    reel->SpinToTarget(3, 0.25f);
    RunFrames(FramesPerSecond);
    ASSERT_FLOAT_EQ(StripY(*reel), 420);
    reel->GetNode().SetActive(false);
    reel->GetNode().SetActive(true);
    EXPECT_FLOAT_EQ(StripY(*reel), 0);
    EXPECT_FLOAT_EQ(reel->_currentY, 0);
}

// A strip that cannot scroll would divide by zero: the reel refuses, names itself once and
// reports its stop at once.
TEST_F(SlotReelTest, StripThatCannotScrollRefusesAndStopsAtOnce) {
    struct Case {
        const char* name;
        int pictures;
        float height;
    };
    const Case cases[] = {{"one picture", 1, 140}, {"no pictures", 0, 140}, {"no height", 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        SlotReel* reel = MakeReel(c.pictures, ScrollDirection::Up);
        reel->reelContent->sizeDelta = Platform::Vec2{140, c.height};
        RunFrames(1);
        int stops = 0;
        reel->StartSpinWithDuration(2, 2, 2000, 30, 0.5f, [&](int) { ++stops; });
        EXPECT_EQ(stops, 1);
        RunFrames(3 * FramesPerSecond);
        EXPECT_EQ(stops, 1);
        EXPECT_FLOAT_EQ(StripY(*reel), 0);
        EXPECT_EQ(Errors(), 1) << ErrorText();
        EXPECT_NE(ErrorText().find("/Canvas/Reel"), std::string::npos) << ErrorText();
        host.Destroy(&reel->GetNode());
    }
}

} // namespace
