/*
 * Swings a pointer over the arc that PointerSwing lists as angle bands. ShowWindowAsync has to
 * find that component first; StartSpin then checks the arc and sets isSpin, and Update calls Swing
 * each frame until StopSpin clears it. curAngle carries the position between frames and is what
 * GetCurAngleValue reads.
 */
#include "guides/view/ESTinySpin.h"

#include "core/LogPrinter.h"
#include "core/TimeScaleComponent.h"

#include <algorithm>

namespace Quarvel {

namespace {

// The arc's top and bottom; false when it has no band or its bottom is above its top.
bool Arc(const PointerSwing* swing, float& top, float& bottom) {
    if (swing == nullptr || swing->angleItemList.empty()) return false;
    // Bands run from the top down, so the first start and the last end span the arc; std::clamp in
    // Swing needs bottom <= top.
    top = swing->angleItemList.front().startAngle;
    bottom = swing->angleItemList.back().endAngle;
    return bottom <= top;
}

} // namespace

KivTask<> ESTinySpinSystem::ShowWindowAsync(ESTinySpin& self, Entity*) {
    ESTinySpinViewComponent* view = View(self);
    Platform::Node* root = view == nullptr ? nullptr : view->uiTransform.Get();
    self.tinySpinBehaviour = root == nullptr ? nullptr : root->GetComponent<PointerSwing>();
    self.isSpin = false;
    self.curAngle = 0;
    co_return;
}

void ESTinySpinSystem::StartSpin(ESTinySpin& self) {
    float top = 0, bottom = 0;
    if (!Arc(self.tinySpinBehaviour.Get(), top, bottom)) {
        LogPrinter::Error("ESTinySpin: cannot swing without angle bands, or with the arc's bottom above its top");
        return;
    }
    self.curAngle = 0;
    self.isSpin = true;
}

float ESTinySpinSystem::GetCurAngleValue(const ESTinySpin& self) {
    const PointerSwing* swing = self.tinySpinBehaviour.Get();
    if (swing == nullptr) return 0;
    // Both edges count, so a shared edge belongs to the earlier band: with bands 60 to 20 and 20
    // to -20, angle 20 reads the first.
    for (const AngleItem& band : swing->angleItemList)
        if (band.endAngle <= self.curAngle && self.curAngle <= band.startAngle) return band.value;
    return 0;
}

void ESTinySpinSystem::Swing(ESTinySpin& self, float deltaTime) {
    float top = 0, bottom = 0;
    if (!Arc(self.tinySpinBehaviour.Get(), top, bottom)) return;
    // The direction turns on the frame after an end is reached: with top 60, speed 90 and 0.1 s,
    // 55 would become 64, is held at 60, and next drops to 51.
    if (self.curAngle >= top) self.onMax = true;
    else if (self.curAngle <= bottom) self.onMax = false;
    const float speed = self.tinySpinBehaviour->speed;
    self.curAngle = std::clamp(self.curAngle + (self.onMax ? -speed : speed) * deltaTime, bottom, top);
    ESTinySpinViewComponent* view = View(self);
    Platform::Image* point = view == nullptr ? nullptr : view->E_PointImage();
    if (point != nullptr) point->GetNode().SetLocalEulerAngles({0, 0, self.curAngle});
}

void ESTinySpinSystem::ESTinySpinUpdateSystem::Update(ESTinySpin& self) {
    if (!self.isSpin) return;
    const TimeScaleComponent* time = TimeScaleComponent::Instance;
    Swing(self, time == nullptr ? 0 : time->deltaTime);
}

} // namespace Quarvel
