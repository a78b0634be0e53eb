// The device, touch and haptic bridges in the booted game.
#include "core/AEvent.h"
#include "core/CodeLoader.h"
#include "core/EntityScene.h"
#include "core/Root.h"
#include "core/SaveIOComponent.h"
#include "core/SettingComponent.h"
#include "core/StartupMilestones.h"
#include "core/TypeRegistry.h"
#include "platform/Haptics.h"
#include "platform/Host.h"
#include "platform/PointerRouter.h"
#include "support/HeadlessGame.h"
#include "ui/DeviceViewComponent.h"
#include "ui/InputViewComponent.h"
#include "ui/window/TouchEvents.h"
#include "ui/VibrationViewComponent.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Quarvel;
using Platform::Vec2;

namespace {

// The defaulted comparison lets whole lists be checked at once, covering order, kind and exact
// position.
struct Touch {
    std::string kind;
    Vec2 position;
    bool operator==(const Touch&) const = default;
};
// The probes are registered by type and hold no pointer to the running test, so they share this
// list. It outlives each test and has to be cleared before it is used.
std::vector<Touch>& Touches() {
    static std::vector<Touch> touches;
    return touches;
}

// The three probes record and finish without waiting, so an entry is in the list as soon as the
// event has been published.
class TouchDownProbe final : public AEvent<TouchFingerDownEvent> {
protected:
    KivTask<> Run(EntityScene&, TouchFingerDownEvent a) override {
        Touches().push_back({"down", a.screenPosition});
        co_return;
    }
};
class TouchUpProbe final : public AEvent<TouchFingerUpEvent> {
protected:
    KivTask<> Run(EntityScene&, TouchFingerUpEvent a) override {
        Touches().push_back({"up", a.screenPosition});
        co_return;
    }
};
class TouchMoveProbe final : public AEvent<TouchFingerMoveEvent> {
protected:
    KivTask<> Run(EntityScene&, TouchFingerMoveEvent a) override {
        Touches().push_back({"move", a.screenPosition});
        co_return;
    }
};

void RegisterProbes(TypeRegistry& r) {
    r.Event<TouchDownProbe>();
    r.Event<TouchUpProbe>();
    r.Event<TouchMoveProbe>();
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Touches().clear();
        game.beforeBoot = [this](Platform::Host& host) {
            // The present registrations are copied and the probes added at the end, because
            // SetRegistrations is given the complete list; passing the probes alone would leave
            // out the game's own types.
            std::vector<CodeLoader::Registration> registrations = CodeLoader::Registrations();
            registrations.push_back(&RegisterProbes);
            CodeLoader::SetRegistrations(registrations);
            // The sink reads the host's frame rate at the moment a milestone is reported, which
            // ties each rate to a point of the start-up. The text arrives as a view and is copied,
            // since the view need not stay valid after the call.
            StartupMilestones::SetSink([this, &host](std::string_view text) {
                rateAt.emplace_back(std::string(text), host.TargetFrameRate());
            });
        };
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);
    }
    SettingComponent& Settings() { return *Root::Instance()->EntityScene()->GetComponent<SettingComponent>(); }

    TestSupport::HeadlessGame game;
    std::vector<std::pair<std::string, int>> rateAt; // the frame rate at each milestone
};

TEST_F(DeviceTest, LosingFocusAndPausingWriteTheSaveRegainingWritesNothing) {
    auto writes = [] { return SaveIOComponent::writtenThisRun; };
    Platform::Host& host = game.Host();
    // Start-up may already have written the save, so later counts are taken relative to this one.
    const auto before = writes();
    host.SetFocus(false);
    EXPECT_EQ(writes(), before + 1);
    // Pausing writes again although the loss of focus has just done so; the two are not merged
    // into one write.
    host.SetPause(true);
    EXPECT_EQ(writes(), before + 2);
    host.SetPause(false);
    host.SetFocus(true);
    // The frames give a delayed write the chance to show up before the count is checked again.
    game.RunFrames(3);
    EXPECT_EQ(writes(), before + 2);
}

TEST_F(DeviceTest, TheFrameRateIsSixtyOnlyOnceStartUpEnds) {
    ASSERT_FALSE(rateAt.empty());
    // At the first milestone no rate has been set yet, and the host still reports -1.
    EXPECT_EQ(rateAt.front().second, -1);
    // The list's size stands for "not found", which the ASSERT_LT after the loop turns into a
    // failure before the index is used.
    size_t firstAtSixty = rateAt.size();
    for (size_t i = 0; i < rateAt.size(); ++i)
        if (rateAt[i].second == 60) {
            firstAtSixty = i;
            break;
        }
    ASSERT_LT(firstAtSixty, rateAt.size());
    // The first milestone seen at sixty is the one announcing it, so the rate is set before the
    // milestone is reported and no earlier step ran at it.
    EXPECT_EQ(rateAt[firstAtSixty].first, "frame rate: 60");
    // The index is cast to unsigned for the comparison; a negative one would become a huge number
    // and fail the check.
    EXPECT_GT(firstAtSixty, static_cast<size_t>(game.MilestoneIndex("features checked")));
    EXPECT_EQ(game.Host().GetSleepTimeout(), Platform::SleepTimeout::NeverSleep);
}

TEST_F(DeviceTest, FingersBecomeTouchEventsWithTheirPositions) {
    Platform::PointerRouter& touch = game.Host().Pointers();
    EXPECT_TRUE(touch.TouchSimulation());
    EXPECT_TRUE(touch.EnhancedTouch());
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vec2 up;
        std::vector<Touch> expected;
    };
    // One infinite coordinate is enough to drop the up event, whichever axis or sign it has. The
    // down and move events before it are still delivered.
    const Case cases[] = {
        {"finite", {30, 40}, {{"down", {10, 20}}, {"move", {30, 40}}, {"up", {30, 40}}}},
        {"x infinite", {inf, 40}, {{"down", {10, 20}}, {"move", {30, 40}}}},
        {"y minus infinite", {30, -inf}, {{"down", {10, 20}}, {"move", {30, 40}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touches().clear();
        touch.FingerDown(0, {10, 20});
        touch.FingerMove(0, {30, 40});
        touch.FingerUp(0, c.up);
        // The list is checked before a frame is run, so the events have to be published inside the
        // finger calls themselves.
        EXPECT_EQ(Touches(), c.expected);
        game.RunFrames(1);
    }
}

TEST_F(DeviceTest, HapticsFollowTheVibrationSwitchAtEachPress) {
    Platform::Haptics& haptics = game.Host().GetHaptics();
    // Drops whatever was recorded during start-up, so the counts below belong to this test alone.
    haptics.Clear();
    auto* rootVibration = Root::Instance()->EntityScene()->GetComponent<VibrationViewComponent>();
    ASSERT_NE(rootVibration, nullptr);
    Settings().vibrationOn = false;
    VibrationViewComponentSystem::Play(rootVibration);
    // A null component is allowed and obeys the same switch: silent here, and one pulse like the
    // root's own once vibration is on.
    VibrationViewComponentSystem::Play(nullptr);
    EXPECT_EQ(haptics.Count(), 0u);
    Settings().vibrationOn = true; // from the next press on
    VibrationViewComponentSystem::Play(rootVibration);
    VibrationViewComponentSystem::Play(nullptr); // a caller that found none on its scene
    // This has to be an ASSERT on the exact count, because the loop below would pass without
    // checking anything if no call had been recorded.
    ASSERT_EQ(haptics.Count(), 2u);
    for (const auto& call : haptics.Calls()) {
        EXPECT_FLOAT_EQ(call.amplitude, 0.2f);
        EXPECT_FLOAT_EQ(call.frequency, 0.3f);
    }
}

} // namespace
