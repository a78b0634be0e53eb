#pragma once
// A scroll rect: drags move its content inside its viewport.
//
// The content follows the pointer on the allowed axes. Clamped keeps the content covering the
// viewport while dragging; Elastic lets it go past the ends while dragging and puts it back when
// the drag ends; Unrestricted never corrects. There is no inertia: the content stops where the
// drag ends. The normalized position is 0 at the left/bottom end and 1 at the right/top end.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PointerEvents.h"
#include "platform/UIEvent.h"

namespace Platform {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
    PLATFORM_COMPONENT(ScrollRect, Behaviour)
public:
    Handle<Node> content;
    Handle<Node> viewport; // its own node when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    UIEvent<Vec2> onValueChanged;

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 normalized);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }
    bool IsDragging() const { return dragging_; }
    void StopMovement() {}

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    Node* View() const;
    // Content and view bounds in the view's local space.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    // The shift (view space) that brings the content back inside the rules.
    Vec2 CorrectionOffset() const;
    void MoveContent(Vec2 viewDelta);
    bool dragging_ = false;
    Vec2 startPointer_{};
    Vec2 startContent_{};
};

} // namespace Platform
