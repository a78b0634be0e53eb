// The participant base: what each input callback does to the stored pedal and steering, and the
// control switches registering with the racers' input.
#include "platform/Host.h"
#include "platform/Node.h"
#include "race/BaseController.h"
#include "race/RacerInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Quarvel;

namespace {

// Drives a bare participant through the input callbacks and control switches, then reads back its
// pedal, steering and playing state. Racer adds nothing to BaseController, so what is measured is
// the base's own behaviour. The first two tests need no scene, because the callbacks only change
// values held by the racer. Switching the controls does need one: a RacerInput must already have
// woken in a host, and the racer then takes or leaves a player slot in it.
class Racer final : public BaseController {};

TEST(BaseControllerInput, EachCallbackSetsPedalOrSteering) {
    struct Case {
        const char* name;
        std::function<void(BaseController&)> call;
        float gas, steering;
    };
    // The two numbers are the pedal and steering expected after the call. A 0.25 or a 0.5 marks
    // the amount the callback must leave as it was.
    const Case cases[] = {
        {"main pressed", [](BaseController& c) { c.MainActionPressed(); }, 1, 0.5f},
        {"main down", [](BaseController& c) { c.MainActionDown(); }, 1, 0.5f},
        {"up pressed", [](BaseController& c) { c.UpPressed(); }, 1, 0.5f},
        {"alt pressed", [](BaseController& c) { c.AltActionPressed(); }, -1, 0.5f},
        {"alt down", [](BaseController& c) { c.AltActionDown(); }, -1, 0.5f},
        {"down pressed", [](BaseController& c) { c.DownPressed(); }, -1, 0.5f},
        {"main released", [](BaseController& c) { c.MainActionReleased(); }, 0, 0.5f},
        {"alt released", [](BaseController& c) { c.AltActionReleased(); }, 0, 0.5f},
        {"up released", [](BaseController& c) { c.UpReleased(); }, 0, 0.5f},
        {"down released", [](BaseController& c) { c.DownReleased(); }, 0, 0.5f},
        {"left pressed", [](BaseController& c) { c.LeftPressed(); }, 0.25f, -1},
        {"right pressed", [](BaseController& c) { c.RightPressed(); }, 0.25f, 1},
        {"left released", [](BaseController& c) { c.LeftReleased(); }, 0.25f, 0},
        {"right released", [](BaseController& c) { c.RightReleased(); }, 0.25f, 0},
        {"joystick", [](BaseController& c) { c.MobileJoystickPosition({-0.75f, 0.9f}); }, 0.25f, -0.75f},
        {"horizontal", [](BaseController& c) { c.HorizontalPosition(0.3f); }, 0.25f, 0.3f},
        {"vertical", [](BaseController& c) { c.VerticalPosition(-0.6f); }, -0.6f, 0.5f},
        {"respawn keys", [](BaseController& c) { c.RespawnActionPressed(); c.RespawnActionDown(); c.RespawnActionReleased(); }, 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new racer for each case keeps one callback's result from leaking into the next.
        Racer racer;
        // Start from a pedal of 0.25 and a steering of 0.5, so each untouched amount shows.
        racer.CurrentGasPedalAmount(0.25f);
        racer.HorizontalPosition(0.5f);
        c.call(racer);
        EXPECT_FLOAT_EQ(racer.CurrentGasPedalAmount(), c.gas);
        EXPECT_FLOAT_EQ(racer.CurrentSteeringAmount(), c.steering);
    }
}

TEST(BaseControllerInput, AutoForwardDrivesOnlyWhilePlaying) {
    Racer racer;
    racer.AutoForward = true;
    racer.CurrentGasPedalAmount(-1);
    // The stored -1 does not show through: with AutoForward on, the getter answers 0 until the
    // racer is playing and 1 from then on.
    EXPECT_EQ(racer.CurrentGasPedalAmount(), 0);
    racer.IsPlaying(true);
    EXPECT_EQ(racer.CurrentGasPedalAmount(), 1);
}

TEST(BaseControllerControls, SwitchesRegisterWithTheLastWokenInput) {
    Platform::Host host;
    Racer loose;
    EXPECT_THROW(loose.EnableControls(0), std::logic_error); // no input to register with
    host.CreateNode("Old")->AddComponent<RacerInput>();
    auto* input = host.CreateNode("Global")->AddComponent<RacerInput>();
    // The second input to wake has replaced the one on "Old", so the registrations below must land
    // in this one.
    ASSERT_EQ(RacerInput::Instance(), input);
    Racer human, bot;
    // Steering is set before the controls go on, to show that enabling them clears it back to 0.
    human.HorizontalPosition(1);
    human.EnableControls(0);
    // An index of -1 takes no player slot, so the count stays at 1 both now and after the bot's
    // controls are switched off.
    bot.EnableControls(-1);
    EXPECT_TRUE(human.IsPlaying());
    EXPECT_EQ(human.CurrentSteeringAmount(), 0);
    EXPECT_EQ(input->Player(0), &human);
    EXPECT_EQ(input->PlayerCount(), 1u);
    bot.DisableControls();
    EXPECT_EQ(input->PlayerCount(), 1u);
    human.DisableControls();
    EXPECT_FALSE(human.IsPlaying());
    EXPECT_EQ(input->Player(0), nullptr);
}

} // namespace
