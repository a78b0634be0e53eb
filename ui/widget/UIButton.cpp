/*
 * Pointer events fire the actions and start or clear two countdowns, which Update runs down by the
 * frame time to repeat the down action.
 */
#include "ui/widget/UIButton.h"

#include "platform/Host.h"

namespace Quarvel {

namespace {

double FrameSeconds() {
    Platform::Host* host = Platform::Host::Instance();
    return host == nullptr ? 0 : host->DeltaTime();
}

// Counts a wait down; true in the frame it runs out.
bool CountDown(double& left, double dt) {
    // A negative value means idle. With 0.02 left and frames of 0.016, the first call leaves 0.004
    // and returns false; the second passes zero, resets to -1 and returns true once.
    if (left < 0) return false;
    left -= dt;
    if (left > 0) return false;
    left = -1;
    return true;
}

} // namespace

void UIButton::OnPointerDown(Platform::PointerEventData&) {
    pointDownAction.InvokeFor(*this);
    if (enableLongPress) longPressWait_ = longPressTime;
}

void UIButton::OnPointerUp(Platform::PointerEventData&) {
    pointUpAction.InvokeFor(*this);
    if (enableLongPress) StopLongPress();
}

void UIButton::OnPointerExit(Platform::PointerEventData&) {
    if (enableLongPress) StopLongPress();
}

void UIButton::OnDisable() {
    if (enableLongPress) StopLongPress();
}

void UIButton::StopLongPress() {
    _isLongPress = false;
    longPressWait_ = -1;
    actionWait_ = -1;
}

void UIButton::Update() {
    double dt = FrameSeconds();
    if (CountDown(longPressWait_, dt)) {
        _isLongPress = true;
        _isLongPressAction = true;
    }
    if (CountDown(actionWait_, dt)) _isLongPressAction = true;
    if (!_isLongPress || !enableLongPress) return;
    // With the defaults, a hold fires at about 3 seconds, then 1 second after each firing. Without
    // listeners the flag stays set, so the repeat waits for one.
    if (pointDownAction.ListenerCount() != 0 && _isLongPressAction) {
        _isLongPressAction = false;
        actionWait_ = longPressActionTime;
        pointDownAction.InvokeFor(*this);
    }
}

} // namespace Quarvel
