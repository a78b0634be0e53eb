/*
 * Implements how controls react to taps, drags and value changes. A pointer event is first checked
 * with IsInteractable; for sliders and scroll bars the screen point then becomes a 0..1 position,
 * ValueAt maps that to a value, and the subclass's Set limits and stores it. State and visuals are
 * updated before the listeners run, so a listener sees the new value, and the event call comes
 * last because a listener may destroy the control.
 */
#include "platform/Controls.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <cmath>

namespace Platform {

namespace {
bool IsHorizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
} // namespace

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetNode());
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.InvokeFor(*this);
}

// ---- toggle

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    onValueChanged.InvokeFor(*this, on);
}

// The graphic is refreshed even when the state is unchanged.
void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

// ---- slider and scroll bar

void PointerValueControl::SetFromPointer(const PointerEventData& data) {
    if (!IsInteractable()) return;
    float t;
    if (NormalizedPointerPosition(GetNode(), data.position, direction, t)) SetValue(ValueAt(t));
}

// With xMin -100 and width 200, a local x of 50 gives 0.75, or 0.25 for RightToLeft. A point
// outside the rectangle is clamped to the nearer end. `out` is untouched when the result is false.
bool NormalizedPointerPosition(const Node& node, Vec2 screen, SliderDirection direction, float& out) {
    if (node.Rect() == nullptr) return false;
    Vec2 local;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(node, screen, EventCameraOf(node), local)) return false;
    Rect r = node.Rect()->GetRect();
    bool horizontal = IsHorizontal(direction);
    float span = horizontal ? r.width : r.height;
    if (span <= 0) return false;
    float t = horizontal ? (local.x - r.xMin()) / span : (local.y - r.yMin()) / span;
    if (IsReversed(direction)) t = 1 - t;
    out = Clamp01(t);
    return true;
}

// An empty range reads as 0 instead of dividing by zero. A swapped range works too: min 10, max 0
// and value 4 give 0.6.
float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) { SetValue(ValueAt(Clamp01(normalized))); }

void Slider::Set(float value, bool notify) {
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    float v = std::fmin(std::fmax(value, lo), hi);
    if (wholeNumbers) v = std::round(v);
    // The range and direction are public fields that may have changed since the last call, so the
    // visuals are redone even for an equal value.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.InvokeFor(*this, v);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool horizontal = IsHorizontal(direction);
    bool reverse = IsReversed(direction);
    if (Node* fill = fillRect.Get(); fill && fill->Rect()) {
        RectTransform* r = fill->Rect();
        Vec2 min{0, 0}, max{1, 1};
        // References into min and max, so one assignment moves the right edge: at t = 0.25 the
        // fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        float& lo = horizontal ? min.x : min.y;
        float& hi = horizontal ? max.x : max.y;
        if (reverse)
            lo = 1 - t;
        else
            hi = t;
        r->SetAnchors(min, max);
    }
    if (Node* handle = handleRect.Get(); handle && handle->Rect()) {
        RectTransform* r = handle->Rect();
        float at = reverse ? 1 - t : t;
        if (horizontal)
            r->SetAnchors({at, 0}, {at, 1});
        else
            r->SetAnchors({0, at}, {1, at});
    }
}

// ---- scroll bar

void Scrollbar::Set(float value, bool notify) {
    float v = Clamp01(value);
    // Five steps give the values 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes 0.5. A count of 1 is
    // treated as continuous, as it would divide by zero.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    if (Node* handle = handleRect.Get(); handle && handle->Rect()) {
        bool horizontal = IsHorizontal(direction);
        bool reverse = IsReversed(direction);
        float s = Clamp01(size);
        // The handle travels only the part of the bar it does not cover: size 0.2 at value 0.5
        // spans 0.4 to 0.6, and value 1 ends exactly at 1.
        float start = (reverse ? 1 - v : v) * (1 - s);
        if (horizontal)
            handle->Rect()->SetAnchors({start, 0}, {start + s, 1});
        else
            handle->Rect()->SetAnchors({0, start}, {1, start + s});
    }
    if (notify) onValueChanged.InvokeFor(*this, v);
}

} // namespace Platform
