/*
 * Scrolls by measuring the content's box in the view's local space and shifting the content's
 * anchoredPosition. Reading the position, setting it and correcting it start from the same
 * measured bounds. A drag stores its starting pointer and content position, and later moves are
 * worked out from those two, so they do nothing until a drag has begun.
 */
#include "platform/ScrollRect.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <algorithm>

namespace Platform {

Node* ScrollRect::View() const {
    Node* v = viewport.Get();
    return v ? v : &GetNode();
}

bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    Node* c = content.Get();
    Node* v = View();
    if (c == nullptr || c->Rect() == nullptr || v->Rect() == nullptr) return false;
    view = v->Rect()->GetRect();
    Vec3 corners[4];
    c->Rect()->GetWorldCorners(corners);
    // The seeds lie far outside, so the first corner replaces them. Using all four corners gives
    // an upright box even for rotated content.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec3 w : corners) {
        Vec2 p = v->InverseTransformPoint(w).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

Vec2 ScrollRect::NormalizedPosition() const {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return {};
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // A view of 0 to 100 over content from -50 to 250 hides 200, giving (0 + 50) / 200 = 0.25.
        // Content that fits reports only 0 or 1, which also avoids dividing by zero.
        float hidden = contentSize - viewSize;
        if (hidden <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
        return (viewMin - contentMin) / hidden;
    };
    return {axis(view.x, view.width, bounds.x, bounds.width), axis(view.y, view.height, bounds.y, bounds.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 normalized) {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return;
    Vec2 delta{};
    float hiddenX = bounds.width - view.width, hiddenY = bounds.height - view.height;
    // With those numbers, 0.5 wants the content's minimum at 0 - 0.5 * 200 = -100, a shift of -50.
    // Input outside 0 to 1 is not clamped.
    if (hiddenX > 0) delta.x = (view.x - normalized.x * hiddenX) - bounds.x;
    if (hiddenY > 0) delta.y = (view.y - normalized.y * hiddenY) - bounds.y;
    MoveContent(delta);
    onValueChanged.InvokeFor(*this, NormalizedPosition());
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
    Node* c = content.Get();
    if (c == nullptr || c->Rect() == nullptr || (viewDelta.x == 0 && viewDelta.y == 0)) return;
    Node* v = View();
    Node* parent = c->Parent();
    // Converted as a vector, so that node positions do not enter, and into the parent's space,
    // where anchoredPosition is measured.
    Vec3 world = v->TransformVector({viewDelta.x, viewDelta.y, 0});
    Vec2 local = parent ? parent->InverseTransformVector(world).xy() : world.xy();
    c->Rect()->anchoredPosition += local;
}

Vec2 ScrollRect::CorrectionOffset() const {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return {};
    const Node* c = content.Get();
    Vec2 pivot = c->Rect()->pivot;
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize, float p) {
        // Smaller content is placed by its pivot: 40 wide in a view of 0 to 100 with pivot 0.5,
        // its minimum belongs at 30. Larger content moves just enough to close a gap at one end.
        if (contentSize <= viewSize) return viewMin + (viewSize - contentSize) * p - contentMin;
        if (contentMin > viewMin) return viewMin - contentMin;
        if (contentMin + contentSize < viewMin + viewSize) return (viewMin + viewSize) - (contentMin + contentSize);
        return 0.0f;
    };
    Vec2 offset{axis(view.x, view.width, bounds.x, bounds.width, pivot.x),
                axis(view.y, view.height, bounds.y, bounds.height, pivot.y)};
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    return offset;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    Node* c = content.Get();
    if (!IsActiveAndEnabled() || c == nullptr || c->Rect() == nullptr) return;
    // From where the finger went down, so that the content follows the finger exactly.
    Vec2 local;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(*View(), data.pressPosition, EventCameraOf(GetNode()), local)) return;
    dragging_ = true;
    startPointer_ = local;
    startContent_ = c->Rect()->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    Node* c = content.Get();
    if (!dragging_ || c == nullptr || c->Rect() == nullptr) return;
    Vec2 local;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(*View(), data.position, EventCameraOf(GetNode()), local)) return;
    Vec2 delta = local - startPointer_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Going back to the start first keeps the total delta from being added twice and discards
    // earlier clamping, so content pulled 30 past its end stays there until the pointer has come
    // back 30.
    c->Rect()->anchoredPosition = startContent_;
    MoveContent(delta);
    if (movementType == MovementType::Clamped) MoveContent(CorrectionOffset());
    onValueChanged.InvokeFor(*this, NormalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    // Clamped content was already corrected during the drag. Here the whole offset is applied in
    // one step, and listeners hear of it only if something moved.
    if (movementType == MovementType::Elastic) {
        Vec2 offset = CorrectionOffset();
        if (offset.x != 0 || offset.y != 0) {
            MoveContent(offset);
            onValueChanged.InvokeFor(*this, NormalizedPosition());
        }
    }
}

} // namespace Platform
