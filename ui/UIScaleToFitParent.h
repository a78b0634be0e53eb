#pragma once
// Scales a layout made for width x height to fit its parent's rectangle, when enabled and then
// every frame; optionally moves its y and its bottom edge by the same factor.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"

namespace Quarvel {

class UIScaleToFitParent final : public Platform::Behaviour {
public:
    bool fitScale = true;
    float width = 1242;
    float height = 2688;
    bool fitPosY = false;
    float posY = 0;
    bool fitBottom = false;
    float bottom = 0;
    Platform::Vec3 referenceScale{1, 1, 1};

    void Awake() override;
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    // The factor for the parent's current size.
    float Scale() const;

private:
    void Fit();

    Platform::Handle<Platform::RectTransform> rect_;
    Platform::Handle<Platform::RectTransform> parentRect_;
};

} // namespace Quarvel
