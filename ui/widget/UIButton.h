#pragma once
// A control behaviour with a pointer-down and a pointer-up action and, when enabled, long-press
// repetition: held past longPressTime seconds of game time, the down action fires again and then
// every longPressActionTime seconds until the pointer goes up, leaves, or the object is disabled.
#include "platform/Component.h"
#include "platform/PointerEvents.h"
#include "platform/UIEvent.h"

namespace Quarvel {

class UIButton final : public Platform::Behaviour,
                       public Platform::PointerDownHandler,
                       public Platform::PointerUpHandler,
                       public Platform::PointerExitHandler {
public:
    bool enableLongPress = false;
    float longPressTime = 3;
    float longPressActionTime = 1;
    Platform::UIEvent<> pointDownAction;
    Platform::UIEvent<> pointUpAction;

    bool IsLongPress() const { return _isLongPress; }

    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;
    void OnPointerExit(Platform::PointerEventData& data) override;
    void OnDisable() override;
    void Update() override;

private:
    void StopLongPress();

    bool _isLongPress = false;
    bool _isLongPressAction = false;
    // The two pending waits, in seconds left; negative when none runs.
    double longPressWait_ = -1;
    double actionWait_ = -1;
};

} // namespace Quarvel
