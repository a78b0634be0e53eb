/*
 * Relays the pointer router's finger notices to this object's own three events. OnEnable keeps the
 * listener ids that OnDisable hands back, so the two work as a pair. Without a host both leave at
 * once, and GetActiveFingers gives an empty list.
 */
#include "ui/InputControl.h"

#include "platform/Host.h"

#include <cmath>

namespace Quarvel {

std::vector<Platform::Finger> InputControl::GetActiveFingers() {
    Platform::Host* host = Platform::Host::Instance();
    return host != nullptr ? host->Pointers().ActiveFingers() : std::vector<Platform::Finger>{};
}

void InputControl::OnEnable() {
    Platform::Host* host = Platform::Host::Instance();
    if (host == nullptr) return;
    Platform::PointerRouter& touch = host->Pointers();
    touch.SetTouchSimulation(true);
    touch.SetEnhancedTouch(true);
    downId_ = touch.onFingerDown.AddListener([this](const Platform::Finger& f) { OnFingerDown.Invoke(f); });
    upId_ = touch.onFingerUp.AddListener([this](const Platform::Finger& f) { FingerUp(f); });
    moveId_ = touch.onFingerMove.AddListener([this](const Platform::Finger& f) { OnFingerMove.Invoke(f); });
}

void InputControl::OnDisable() {
    Platform::Host* host = Platform::Host::Instance();
    if (host == nullptr) return;
    Platform::PointerRouter& touch = host->Pointers();
    // Undoes OnEnable in reverse: the listeners go first, then enhanced touch, then simulation.
    touch.onFingerDown.RemoveListener(downId_);
    touch.onFingerUp.RemoveListener(upId_);
    touch.onFingerMove.RemoveListener(moveId_);
    touch.SetEnhancedTouch(false);
    touch.SetTouchSimulation(false);
}

void InputControl::FingerUp(const Platform::Finger& finger) {
    const Platform::Vec2 position = finger.screenPosition;
    // One infinite coordinate is enough to drop the notice, so a subscriber can see a down without
    // its up.
    if (std::isinf(position.x) || std::isinf(position.y)) return;
    OnFingerUp.Invoke(finger);
}

} // namespace Quarvel
