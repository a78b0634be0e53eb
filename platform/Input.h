#pragma once
// The device's named input: axes ("Horizontal", "Vertical") and buttons by name, set by the
// front end or a test. A button pressed or released between two frames reads as down or up in
// the next frame only; held reads its state. Unknown names read 0 and not held.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

class Input {
public:
    static float GetAxis(std::string_view name);
    static void SetAxis(const std::string& name, float value);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetButton(const std::string& name, bool held);
    // Forgets every axis and button (a new boot or test).
    static void Reset();

private:
    struct ButtonState {
        bool held = false;
        int64_t changedFrame = -1; // the frame that sees the change
    };
    static int64_t FrameNow();
    static std::map<std::string, float, std::less<>>& Axes();
    static std::map<std::string, ButtonState, std::less<>>& Buttons();
};

// What kind of device the game runs on. The game runs as a phone: the mouse is the finger.
class Device {
public:
    static bool IsMobile() { return mobile_; }
    static void SetMobile(bool mobile) { mobile_ = mobile; }

private:
    static inline bool mobile_ = true;
};

} // namespace Platform
