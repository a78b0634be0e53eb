/*
 * Sends a racer steering and pedal values, and does so only while there are players.
 */
#include "race/series/TouchRacerInput.h"

#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/PointerRouter.h"
#include "race/IRacerInput.h"

#include <algorithm>

namespace Quarvel {

void TouchRacerInput::Update() {
    if (!players_.empty()) HandleKeyboard();
}

// On a width of 1000, x is held between 200 and 800: 150 gives -1, 500 gives 0 and 650 gives 0.5.
// A width of zero, below zero or NaN gives 0.
float TouchRacerInput::SteeringAt(float x, float width) {
    if (!(width > 0)) return 0;
    const float clamped = std::clamp(x, 0.2f * width, 0.8f * width);
    return (clamped - 0.2f * width) / (0.6f * width) * 2 - 1;
}

void TouchRacerInput::HandleKeyboardForPlayer(int32_t, IRacerInput& racer) {
    // Both zeros are still sent when no finger is down, so the last touch doesn't linger.
    float steering = 0, pedal = 0;
    if (MobileDevice()) {
        const std::vector<Platform::Finger> fingers = Platform::Host::Get().Pointers().ActiveFingers();
        if (!fingers.empty()) {
            steering = SteeringAt(fingers.front().screenPosition.x, Platform::Screen::Width());
            pedal = 1;
        }
    } else {
        steering = Platform::Input::GetAxis("Horizontal");
        pedal = Platform::Input::GetAxis("Vertical");
    }
    racer.HorizontalPosition(steering);
    racer.VerticalPosition(pedal);
}

} // namespace Quarvel
