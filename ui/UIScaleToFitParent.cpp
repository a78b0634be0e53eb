/*
 * Computes one uniform factor from the parent's size and applies it to the enabled properties.
 */
#include "ui/UIScaleToFitParent.h"

#include "platform/Node.h"

#include <algorithm>

namespace Quarvel {

void UIScaleToFitParent::Awake() {
    // Both rectangles are looked up once, so a later change of parent is not followed.
    rect_ = GetNode().Rect();
    Platform::Node* parent = GetNode().Parent();
    parentRect_ = parent == nullptr ? nullptr : parent->Rect();
}

float UIScaleToFitParent::Scale() const {
    if (!parentRect_ || width == 0 || height == 0) return 0;
    Platform::Vec2 size = parentRect_->Size();
    // The smaller ratio wins, so both sides fit: 1242 x 2688 in a 1242 x 2208 parent gives min(1,
    // 0.821).
    return std::min(size.x / width, size.y / height);
}

void UIScaleToFitParent::Fit() {
    if (!rect_ || !parentRect_) return;
    float s = Scale();
    if (fitScale) GetNode().SetLocalScale(referenceScale * s);
    if (fitPosY) rect_->anchoredPosition = {rect_->anchoredPosition.Get().x, s * posY};
    if (s != 0 && fitBottom) rect_->SetOffsetMin({rect_->OffsetMin().x, s * bottom});
}

} // namespace Quarvel
