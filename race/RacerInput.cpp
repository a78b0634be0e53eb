/*
 * Polls the named buttons and axes on devices that are not phones and passes what it finds to the
 * registered racers, while the forwarding operations push one input at a time to the racer of id
 * 0. Both routes look racers up in players_, which SetPlayer and DisablePlayer edit, and end in
 * the same IRacerInput interface. The map holds bare pointers, so a racer has to be dropped with
 * DisablePlayer before it is destroyed.
 */
#include "race/RacerInput.h"

#include "platform/Input.h"
#include "race/IRacerInput.h"

#include <string>

namespace Quarvel {

bool RacerInput::MobileDevice() { return Platform::Device::IsMobile(); }

void RacerInput::Awake() {
    instance_ = this;
    // A racer registered before this point is forgotten, so registration has to follow Awake.
    players_.clear();
}

void RacerInput::OnDestroy() {
    // Only the current holder resets the pointer: when a newer instance has already woken,
    // destroying the older one leaves the newer in place.
    if (instance_ == this) instance_ = nullptr;
}

void RacerInput::Update() {
    if (!MobileDevice() && !players_.empty()) HandleKeyboard();
}

// A second call with the same id replaces the racer. A null racer still takes an entry and counts
// in PlayerCount, but the keyboard pass skips it.
void RacerInput::SetPlayer(int32_t id, IRacerInput* racer) { players_[id] = racer; }

void RacerInput::DisablePlayer(int32_t id) { players_.erase(id); }

IRacerInput* RacerInput::Player(int32_t id) const {
    auto it = players_.find(id);
    return it == players_.end() ? nullptr : it->second;
}

void RacerInput::HandleKeyboard() {
    // The callbacks only set pedal and steering: none registers or drops a racer.
    for (const auto& [id, racer] : players_)
        if (racer != nullptr) HandleKeyboardForPlayer(id + 1, *racer);
}

void RacerInput::HandleKeyboardForPlayer(int32_t number, IRacerInput& racer) {
    const std::string prefix = "Player" + std::to_string(number);
    // The axis names carry no player number, so two registered racers receive the same steering
    // and throttle values.
    racer.HorizontalPosition(Platform::Input::GetAxis("Horizontal"));
    racer.VerticalPosition(Platform::Input::GetAxis("Vertical"));
    const std::string main = prefix + "MainAction", alt = prefix + "AltAction", respawn = prefix + "RespawnAction";
    // The three tests on a button are independent, so one pass can make several of the calls;
    // Pressed then comes before Down, and Down before Released.
    if (Platform::Input::GetButton(main)) racer.MainActionPressed();
    if (Platform::Input::GetButtonDown(main)) racer.MainActionDown();
    if (Platform::Input::GetButtonUp(main)) racer.MainActionReleased();
    if (Platform::Input::GetButton(alt)) racer.AltActionPressed();
    if (Platform::Input::GetButtonDown(alt)) racer.AltActionDown();
    if (Platform::Input::GetButtonUp(alt)) racer.AltActionReleased();
    if (Platform::Input::GetButton(respawn)) racer.RespawnActionPressed();
    if (Platform::Input::GetButtonDown(respawn)) racer.RespawnActionDown();
    if (Platform::Input::GetButtonUp(respawn)) racer.RespawnActionReleased();
}

// Each use defines one member that looks up id 0 at the moment of the call and does nothing when
// no racer is there.
#define QUARVEL_PLAYER0(Operation, Call)      \
    void RacerInput::Operation() {            \
        if (IRacerInput* racer = Player(0)) racer->Call(); \
    }
QUARVEL_PLAYER0(MainActionButtonDown, MainActionDown)
QUARVEL_PLAYER0(MainActionButtonReleased, MainActionReleased)
QUARVEL_PLAYER0(MainActionButtonPressed, MainActionPressed)
QUARVEL_PLAYER0(AltActionButtonDown, AltActionDown)
QUARVEL_PLAYER0(AltActionButtonReleased, AltActionReleased)
QUARVEL_PLAYER0(AltActionButtonPressed, AltActionPressed)
QUARVEL_PLAYER0(LeftButtonPressed, LeftPressed)
QUARVEL_PLAYER0(LeftButtonReleased, LeftReleased)
QUARVEL_PLAYER0(RightButtonPressed, RightPressed)
QUARVEL_PLAYER0(RightButtonReleased, RightReleased)
QUARVEL_PLAYER0(UpButtonPressed, UpPressed)
QUARVEL_PLAYER0(DownButtonPressed, DownPressed)
#undef QUARVEL_PLAYER0

void RacerInput::MobileJoystickPosition(Platform::Vec2 value) {
    if (IRacerInput* racer = Player(0)) racer->MobileJoystickPosition(value);
}

void RacerInput::HorizontalPosition(float value) {
    if (IRacerInput* racer = Player(0)) racer->HorizontalPosition(value);
}

void RacerInput::VerticalPosition(float value) {
    if (IRacerInput* racer = Player(0)) racer->VerticalPosition(value);
}

} // namespace Quarvel
