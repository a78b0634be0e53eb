/*
 * Derives a node's rectangle from its anchors, sizeDelta and pivot, measured against the parent's
 * rectangle. Nothing is cached: each query climbs the parents until a canvas-driven node or one
 * without a parent rectangle. The setters invert the same formulas and leave the anchors alone.
 */
#include "platform/RectTransform.h"

#include "platform/Canvas.h"
#include "platform/Node.h"

namespace Platform {

Rect RectTransform::ParentRect() const {
    Node* parent = NodePtr() ? NodePtr()->Parent() : nullptr;
    if (parent == nullptr || parent->Rect() == nullptr) return {};
    return parent->Rect()->GetRect();
}

Vec2 RectTransform::Size() const {
    const Node* node = NodePtr();
    if (node != nullptr && node->canvasDrive_ != nullptr && node->canvasDrive_->DrivesTransform())
        return node->canvasDrive_->DrivenSize();
    Rect parent = ParentRect();
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180; equal anchors give
    // sizeDelta alone.
    return Vec2::Scale(anchorMax.Get() - anchorMin.Get(), parent.size()) + sizeDelta;
}

Rect RectTransform::GetRect() const {
    Vec2 size = Size();
    Vec2 p = pivot;
    // The pivot is the origin: width 100 with pivot 0.5 spans -50 to 50.
    return {-p.x * size.x, -p.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
    Rect parent = ParentRect();
    sizeDelta = size - Vec2::Scale(anchorMax.Get() - anchorMin.Get(), parent.size());
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 current = Size();
    if (axis == 0)
        current.x = size;
    else
        current.y = size;
    SetSize(current);
}

Vec2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    Vec2 frac = anchorMin + Vec2::Scale(anchorMax.Get() - anchorMin.Get(), pivot);
    return parent.min() + Vec2::Scale(frac, parent.size());
}

Vec2 RectTransform::OffsetMin() const { return anchoredPosition - Vec2::Scale(sizeDelta, pivot); }

Vec2 RectTransform::OffsetMax() const { return anchoredPosition + Vec2::Scale(sizeDelta, Vec2{1, 1} - pivot); }

void RectTransform::SetOffsetMin(Vec2 value) {
    // The opposite edge must stay put. With pivot 0.25, raising the minimum by 10 takes 10 off the
    // size and moves the position by 7.5.
    Vec2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vec2::Scale(offset, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += Vec2::Scale(offset, pivot);
}

void RectTransform::GetLocalCorners(Vec3 corners[4]) const {
    Rect r = GetRect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i) corners[i] = GetNode().TransformPoint(corners[i]);
}

} // namespace Platform
