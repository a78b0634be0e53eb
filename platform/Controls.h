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
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    bool IsInteractable() const;
};

class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

class Toggle : public Selectable, public PointerClickHandler {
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

class Slider : public Selectable,
               public PointerDownHandler,
               public DragHandler,
               public InitializePotentialDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<Node> fillRect;   // stretched from the start to the value
    Handle<Node> handleRect; // placed at the value
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    float value_ = 0;
};

class Scrollbar : public Selectable,
                  public PointerDownHandler,
                  public DragHandler,
                  public InitializePotentialDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    float size = 0.2f;     // the handle's share of the bar, 0..1
    int numberOfSteps = 0; // 0: continuous
    Handle<Node> handleRect;
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

private:
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEventData& data);
    float value_ = 0;
};

// The pointer's place along a control's rectangle, 0..1 in the given direction; false when the
// point cannot be mapped onto the rectangle.
bool NormalizedPointerPosition(const Node& node, Vec2 screen, SliderDirection direction, float& out);

} // namespace Platform
