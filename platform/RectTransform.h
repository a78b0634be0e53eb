#pragma once
// UI rectangles: the layout part of a node's transform.
//
// A RectTransform places its node inside the parent's rectangle. The anchors (anchorMin,
// anchorMax, fractions of the parent's rectangle) give a reference area; anchoredPosition is the
// pivot's offset from the anchor reference point; sizeDelta is the size beyond the anchored area.
// So size = (anchorMax - anchorMin) * parentSize + sizeDelta, and the node's local x and y are
// parentRect.min + lerp(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition.
// A parent without a rectangle counts as an empty rectangle at its origin. A root canvas in a
// screen-space mode has the screen's size (Canvas.h).
//
// Corners come in the order bottom-left, top-left, top-right, bottom-right.
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class RectTransform final : public Component {
    PLATFORM_COMPONENT(RectTransform, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The rectangle in the node's own local space: (-pivot * size, size).
    Rect GetRect() const;
    Vec2 Size() const;
    // Sets the size keeping the anchors (sizeDelta absorbs the difference).
    void SetSize(Vec2 size);
    void SetSizeWithCurrentAnchors(int axis, float size); // axis 0 = horizontal, 1 = vertical

    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    void GetLocalCorners(Vec3 corners[4]) const;
    void GetWorldCorners(Vec3 corners[4]) const;
    // The parent's rectangle in the parent's local space (empty at the origin without one).
    Rect ParentRect() const;
    // The anchor reference point in the parent's local space.
    Vec2 AnchorReference() const;

    Vec2 LocalPositionXY() const { return AnchorReference() + anchoredPosition; }
    void SetLocalPositionXY(Vec2 p) { anchoredPosition = p - AnchorReference(); }
};

} // namespace Platform
