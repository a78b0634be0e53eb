/*
 * Keeps the named axes and buttons in two function-local static maps, which outlive any Host, so
 * values stay until Reset. SetButton stamps a change with the number of the coming frame step, and
 * the down and up queries compare that stamp with Host::FrameCount.
 */
#include "platform/Input.h"

#include "platform/Host.h"

namespace Platform {

std::map<std::string, float, std::less<>>& Input::Axes() {
    static std::map<std::string, float, std::less<>> axes;
    return axes;
}

std::map<std::string, Input::ButtonState, std::less<>>& Input::Buttons() {
    static std::map<std::string, ButtonState, std::less<>> buttons;
    return buttons;
}

// Gives 0 without a host, so a button set before boot is stamped 1, the number of the first step.
int64_t Input::FrameNow() {
    const Host* host = Host::Instance();
    return host != nullptr ? host->FrameCount() : 0;
}

float Input::GetAxis(std::string_view name) {
    auto it = Axes().find(name);
    return it == Axes().end() ? 0.f : it->second;
}

void Input::SetAxis(const std::string& name, float value) { Axes()[name] = value; }

bool Input::GetButton(std::string_view name) {
    auto it = Buttons().find(name);
    return it != Buttons().end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view name) {
    auto it = Buttons().find(name);
    return it != Buttons().end() && it->second.held && it->second.changedFrame == FrameNow();
}

bool Input::GetButtonUp(std::string_view name) {
    auto it = Buttons().find(name);
    return it != Buttons().end() && !it->second.held && it->second.changedFrame == FrameNow();
}

void Input::SetButton(const std::string& name, bool held) {
    ButtonState& state = Buttons()[name];
    if (state.held == held) return;
    state.held = held;
    // Pressed after step 5, the stamp is 6: GetButtonDown holds during step 6 and ends with step
    // 7.
    state.changedFrame = FrameNow() + 1;
}

void Input::Reset() {
    Axes().clear();
    Buttons().clear();
}

} // namespace Platform
