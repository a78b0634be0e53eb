// The racers' input: named buttons per racer number and shared axes on a desktop, nothing from
// the base on a phone, and the touch racer's one-finger steering.
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "race/IRacerInput.h"
#include "race/series/TouchRacerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Records every callback with its value.
class Recorder final : public IRacerInput {
public:
    // Kept in order of arrival, so a test can check that on the frame of a press the held callback
    // comes before the down callback.
    std::vector<std::string> calls;
    // These hold the latest value and add nothing to `calls`. An empty `calls` therefore means
    // that no button came through, even if the axes did.
    float steering = 0, pedal = 0;
    void MainActionPressed() override { calls.push_back("main held"); }
    void MainActionDown() override { calls.push_back("main down"); }
    void MainActionReleased() override { calls.push_back("main up"); }
    void AltActionPressed() override { calls.push_back("alt held"); }
    void AltActionDown() override { calls.push_back("alt down"); }
    void AltActionReleased() override { calls.push_back("alt up"); }
    void RespawnActionPressed() override { calls.push_back("respawn held"); }
    void RespawnActionDown() override { calls.push_back("respawn down"); }
    void RespawnActionReleased() override { calls.push_back("respawn up"); }
    void LeftPressed() override {}
    void LeftReleased() override {}
    void RightPressed() override {}
    void RightReleased() override {}
    void UpPressed() override {}
    void UpReleased() override {}
    void DownPressed() override {}
    void DownReleased() override {}
    void MobileJoystickPosition(Platform::Vec2) override {}
    void HorizontalPosition(float value) override { steering = value; }
    void VerticalPosition(float value) override { pedal = value; }
    void ClearCalls() { calls.clear(); }
};

class RaceInputTest : public ::testing::Test {
protected:
    // Buttons, axes and the phone setting are static and outlive a test, so each test starts from
    // cleared input on a desktop. The phone tests switch the device over themselves.
    void SetUp() override {
        Platform::Input::Reset();
        Platform::Device::SetMobile(false);
    }
    void TearDown() override {
        Platform::Input::Reset();
        // Leaves the process set to a phone, so later tests do not inherit the desktop setting
        // made here.
        Platform::Device::SetMobile(true);
    }
    template <class T>
    T* Manager() {
        // The component sits on a node of this test's host, so host.RunFrames drives its reading
        // of the input.
        return host.CreateNode("Input")->AddComponent<T>();
    }
    Platform::Host host;
};

// Racer ids count from 0 but button names from 1: id 0 reads the Player1 buttons and id 1 the
// Player2 ones. The axes carry no number and reach both racers alike.
TEST_F(RaceInputTest, TwoRacersReadTheirOwnButtonsAndTheSharedAxes) {
    auto* input = Manager<RacerInput>();
    Recorder first, second;
    input->SetPlayer(0, &first);
    input->SetPlayer(1, &second);
    Platform::Input::SetAxis("Horizontal", -0.4f);
    Platform::Input::SetAxis("Vertical", 0.7f);
    Platform::Input::SetButton("Player1MainAction", true);
    Platform::Input::SetButton("Player2AltAction", true);
    host.RunFrames(1);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"main held", "main down"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"alt held", "alt down"}));
    for (Recorder* r : {&first, &second}) {
        EXPECT_EQ(r->steering, -0.4f);
        EXPECT_EQ(r->pedal, 0.7f);
        // Cleared between the frames, so the next comparison holds just the callbacks of the
        // second frame.
        r->ClearCalls();
    }
    // A release reports "main up" alone, without a last held call. The second racer's alt button
    // stays down from the first frame, so it reports held but not down again.
    Platform::Input::SetButton("Player1MainAction", false);
    Platform::Input::SetButton("Player2RespawnAction", true);
    host.RunFrames(1);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"main up"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"alt held", "respawn held", "respawn down"}));
}

TEST_F(RaceInputTest, OnAPhoneTheBaseReadsNothingAndTheTouchRacerStillReadsTheFinger) {
    Platform::Device::SetMobile(true);
    auto* base = Manager<RacerInput>();
    Recorder racer;
    base->SetPlayer(0, &racer);
    // The axis is fully pushed, so a pedal still at 0 shows that the base ignored it.
    Platform::Input::SetAxis("Vertical", 1);
    host.RunFrames(1);
    EXPECT_EQ(racer.pedal, 0);
    // The base goes first, so what reaches the racer from here on comes from the touch racer.
    host.Destroy(&base->GetNode());
    auto* touch = Manager<TouchRacerInput>();
    touch->SetPlayer(0, &racer);
    // A finger in the middle of the width steers straight, and merely touching gives full pedal.
    host.Pointers().FingerDown(0, {Platform::Screen::Width() * 0.5f, 100});
    host.RunFrames(1);
    EXPECT_EQ(racer.pedal, 1);
    EXPECT_NEAR(racer.steering, 0, 1e-5);
}

// Steering is (share - 0.5) / 0.3 held between -1 and 1. A share of 0.35 gives -0.15 / 0.3 = -0.5,
// and 0.1 would give -1.33 but stops at -1. Full lock is thus reached at 0.2 and 0.8 of the width,
// before the screen's edges.
TEST_F(RaceInputTest, ATouchSteersByWhereItIsAcrossTheScreen) {
    struct Case {
        float share, steering;
    } cases[] = {{0.1f, -1}, {0.2f, -1}, {0.35f, -0.5f}, {0.5f, 0}, {0.8f, 1}, {0.95f, 1}};
    Platform::Device::SetMobile(true);
    auto* touch = Manager<TouchRacerInput>();
    Recorder racer;
    touch->SetPlayer(0, &racer);
    // Positions are made from the real width, so the shares hold for any screen size.
    const float width = Platform::Screen::Width();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        host.Pointers().FingerDown(0, {width * c.share, 300});
        host.RunFrames(1);
        EXPECT_NEAR(racer.steering, c.steering, 1e-5);
        EXPECT_EQ(racer.pedal, 1);
        // The release needs a frame of its own before the racer sees zeros. It also leaves the
        // pointer free for the next case.
        host.Pointers().FingerUp(0, {width * c.share, 300});
        host.RunFrames(1);
        EXPECT_EQ(racer.steering, 0) << "the finger up releases the steering";
        EXPECT_EQ(racer.pedal, 0) << "and the pedal";
    }
}

TEST_F(RaceInputTest, OnADesktopTheTouchRacerReadsTheAxesAndNoButtons) {
    auto* touch = Manager<TouchRacerInput>();
    Recorder racer;
    touch->SetPlayer(0, &racer);
    Platform::Input::SetAxis("Horizontal", 0.25f);
    Platform::Input::SetAxis("Vertical", -1);
    // The base turns this same button into "main held" and "main down" for racer 0. Here it must
    // produce no call at all, while both axes pass through unchanged.
    Platform::Input::SetButton("Player1MainAction", true);
    host.RunFrames(1);
    EXPECT_EQ(racer.steering, 0.25f);
    EXPECT_EQ(racer.pedal, -1);
    EXPECT_TRUE(racer.calls.empty());
}

// The forms without a player number go to the racer registered under id 0. With just id 1
// registered they do nothing, and the call must be harmless.
TEST_F(RaceInputTest, PlayerZeroFormsReachOnlyARacerOfIdZero) {
    auto* input = Manager<RacerInput>();
    Recorder other;
    input->SetPlayer(1, &other);
    input->MainActionButtonDown();
    input->HorizontalPosition(0.5f);
    EXPECT_TRUE(other.calls.empty());
    Recorder zero;
    input->SetPlayer(0, &zero);
    // These calls reach the racer directly, so no frame has to run before the check.
    input->MainActionButtonDown();
    input->AltActionButtonReleased();
    input->VerticalPosition(0.5f);
    EXPECT_EQ(zero.calls, (std::vector<std::string>{"main down", "alt up"}));
    EXPECT_EQ(zero.pedal, 0.5f);
}

} // namespace
