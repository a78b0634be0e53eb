#pragma once
// Controls: buttons, toggles, sliders and scroll bars.
//
// A control is interactable when its own flag is set, it is enabled and active, and no alpha
// group above it says otherwise. A control that is not interactable still catches the touch (its
// graphic is hit) but does nothing with it. Events run their listeners in add order; a control
// destroyed during an event fires no further listener.
//
// Toggle: SetIsOn notifies onValueChanged only on a change; SetIsOnWithoutNotify never does. A
// tap flips it. Its graphic (the check mark) is enabled while it is on.
// Slider / Scrollbar: the value is clamped to the range (and rounded with wholeNumbers or steps);
// SetValue notifies on a change, SetValueWithoutNotify never. A press or drag on the control's
// rectangle sets the value from the pointer's place along the direction.
#include "platform/Graphics.h"
#include "platform/PointerEvents.h"
#include "platform/UIEvent.h"

namespace Platform {

class Selectable : public Behaviour {
    PLATFORM_COMPONENT(Selectable, Behaviour)
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    bool IsInteractable() const;
};

class Button : public Selectable, public PointerClickHandler {
    PLATFORM_COMPONENT(Button, Selectable)
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

class Toggle : public Selectable, public PointerClickHandler {
    PLATFORM_COMPONENT(Toggle, Selectable)
public:
    UIEvent<bool> onValueChanged;
    Handle<Graphic> graphic;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// What sliders and scroll bars share: a value that a press or drag sets from the pointer's place
// along the control's rectangle (no drag threshold).
class PointerValueControl : public Selectable,
                            public PointerDownHandler,
                            public DragHandler,
                            public InitializePotentialDragHandler {
    PLATFORM_COMPONENT(PointerValueControl, Selectable)
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }

    void OnPointerDown(PointerEventData& data) override { SetFromPointer(data); }
    void OnDrag(PointerEventData& data) override { SetFromPointer(data); }
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

protected:
    virtual void Set(float value, bool notify) = 0;
    // The value for the pointer at `t` (0..1) along the direction.
    virtual float ValueAt(float t) const = 0;
    float value_ = 0;

private:
    void SetFromPointer(const PointerEventData& data);
};

class Slider : public PointerValueControl {
    PLATFORM_COMPONENT(Slider, PointerValueControl)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Handle<Node> fillRect;   // stretched from the start to the value
    Handle<Node> handleRect; // placed at the value

    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

private:
    void Set(float value, bool notify) override;
    float ValueAt(float t) const override { return minValue + (maxValue - minValue) * t; }
    void UpdateVisuals();
};

class Scrollbar : public PointerValueControl {
    PLATFORM_COMPONENT(Scrollbar, PointerValueControl)
public:
    float size = 0.2f;     // the handle's share of the bar, 0..1
    int numberOfSteps = 0; // 0: continuous
    Handle<Node> handleRect;

private:
    void Set(float value, bool notify) override;
    float ValueAt(float t) const override { return t; }
};

// The pointer's place along a control's rectangle, 0..1 in the given direction; false when the
// point cannot be mapped onto the rectangle.
bool NormalizedPointerPosition(const Node& node, Vec2 screen, SliderDirection direction, float& out);

} // namespace Platform
