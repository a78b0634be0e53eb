/*
 * Keeps the tip of an off-screen car up to date. ShowWindowAsync stores the unit, hands the tip's
 * node to that unit's off-screen pointer and lets Load fill in name and portrait. After that,
 * Update calls Refresh, which takes distance and side from the pointer and carries them to the
 * labels, the background and the exclamation mark. Those per-frame writes compare with the current
 * state first, so a frame without change sets nothing.
 */
#include "escape/window/ESEscapeTip.h"

#include "escape/CityEscapeHelper.h"
#include "escape/OffScreenPointer.h"
#include "escape/view/UnitEscapeView.h"
#include "escape/window/EscapeCarPortrait.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/widget/ESWidgetHelper.h"

#include <cmath>
#include <cstdio>

namespace Quarvel {

namespace {

constexpr float TipWholeMetresFrom = 5;

void ShowTipPart(Platform::Node* node, bool flag) {
    if (node != nullptr && node->ActiveSelf() != flag) node->SetActive(flag);
}

void SetTipLabels(Platform::TextLabel* text, Platform::TextLabel* shadow, const std::string& value) {
    for (Platform::TextLabel* label : {text, shadow})
        if (label != nullptr && label->Text() != value) label->SetText(value);
}

void FaceTip(Platform::Node* node, Platform::Vec3 scale) {
    if (node == nullptr) return;
    // Exact comparison is enough, because the scales passed in are fixed values, not computed
    // ones.
    const Platform::Vec3 now = node->LocalScale();
    if (now.x != scale.x || now.y != scale.y || now.z != scale.z) node->SetLocalScale(scale);
}

} // namespace

// From 5 on the value is cut before printing, since %.0f alone would round: 12.9 gives 12m, not
// 13m. Below 5 one decimal is kept and rounded, so 3.27 gives 3.3m.
void ESEscapeTipSystem::DistanceText(float distance, std::string& out) {
    char text[32];
    if (distance >= TipWholeMetresFrom)
        std::snprintf(text, sizeof text, "%.0fm", std::trunc(distance));
    else
        std::snprintf(text, sizeof text, "%.1fm", distance);
    if (out != text) out.assign(text);
}

bool ESEscapeTipSystem::ShowsExclamation(bool isLevelOrAhead, float distance, float showDistance) {
    return isLevelOrAhead && distance <= showDistance;
}

OffScreenPointer* ESEscapeTipSystem::PointerOf(const ESEscapeTip& self) {
    const Unit* unit = self.data.Get();
    const auto* view = unit == nullptr ? nullptr : unit->GetComponent<UnitEscapeView>();
    return view == nullptr ? nullptr : view->waypoint.Get();
}

KivTask<> ESEscapeTipSystem::ShowWindowAsync(ESEscapeTip& self, Entity* contextData) {
    auto* unit = dynamic_cast<Unit*>(contextData);
    if (unit == nullptr) return ESWidgetHelper::Done();
    self.data = unit;
    // PointerOf goes through data, so the unit has to be stored first. The tip's obj must also be
    // set before this call, as it is what the pointer receives.
    if (OffScreenPointer* pointer = PointerOf(self)) pointer->SetESEscapeTip(self.obj.Get());
    ESEscapeTipViewComponent* view = View(self);
    Platform::Node* holder = view == nullptr ? nullptr : view->EG_Skeleton();
    self.skeletonGraphic = holder == nullptr ? nullptr : holder->GetComponentInChildren<Platform::SkeletonGraphic>(true);
    Load(self);
    return ESWidgetHelper::Done();
}

void ESEscapeTipSystem::Load(ESEscapeTip& self) {
    Unit* unit = self.data.Get();
    ESEscapeTipViewComponent* view = View(self);
    if (unit == nullptr || view == nullptr) return;
    const DocUnitInfo* info = EscapeCarPortrait::Info(*unit, "ESEscapeTip");
    if (info == nullptr) return;
    RichTextHelper::SetTextL10N(view->ES_NameText(), info->UnitName);
    // Text and shadow are separate labels and need the same key, or the shadow would show a
    // different name.
    RichTextHelper::SetTextL10N(view->ES_NameShadow(), info->UnitName);
    EscapeCarPortrait::Dress(self.skeletonGraphic.Get(), *unit);
}

void ESEscapeTipSystem::SetTipBg(ESEscapeTip& self, int index) {
    ESEscapeTipViewComponent* view = View(self);
    Platform::Node* bg = view == nullptr ? nullptr : view->EG_TipBg();
    if (bg == nullptr) return;
    for (size_t i = 0; i < bg->ChildCount(); ++i) ShowTipPart(bg->Child(i), index >= 0 && i == static_cast<size_t>(index));
}

void ESEscapeTipSystem::SetNameActive(ESEscapeTip& self, bool flag) {
    ESEscapeTipViewComponent* view = View(self);
    ShowTipPart(view == nullptr ? nullptr : view->ES_Name(), flag);
}

void ESEscapeTipSystem::Refresh(ESEscapeTip& self) {
    const OffScreenPointer* pointer = PointerOf(self);
    ESEscapeTipViewComponent* view = View(self);
    // Once the car or its pointer is gone, the tip keeps its last distance and facing.
    if (pointer == nullptr || view == nullptr) return;
    const float d = pointer->distance;
    DistanceText(d, self.distanceText);
    SetTipLabels(view->ES_DistanceText(), view->ES_DistanceShadow(), self.distanceText);
    const bool ahead = pointer->isRight();
    FaceTip(view->EG_TipBg(), ahead ? self.right : self.left);
    // The mark is a child of the background, so mirroring both cancels out: -1 times -1 is 1, and
    // the mark keeps its orientation.
    FaceTip(view->EG_GanTanHao(), ahead ? self.right : self.left);
    ShowTipPart(view->EG_GanTanHao(), ShowsExclamation(ahead, d, CityEscapeHelper::TbCityEscapeConfig().TipGanTanHaoShowDistance));
}

void ESEscapeTipSystem::ESEscapeTipUpdateSystem::Update(ESEscapeTip& self) {
    if (self.data) Refresh(self);
}

// The pointer is reached through data, so data is cleared only after the release. A pointer that
// already holds another tip's object is left as it is.
void ESEscapeTipSystem::ESEscapeTipDestroySystem::Destroy(ESEscapeTip& self) {
    // The pointer lets go of the object before the pool takes it back.
    if (OffScreenPointer* pointer = PointerOf(self); pointer != nullptr && pointer->escapeTip.Get() == self.obj.Get()) pointer->SetESEscapeTip(nullptr);
    // Needs obj and pool, so it precedes the clearing; a disposed pool is skipped.
    if (self.obj && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, self.obj.Get());
    self.obj = {};
    self.pool = {};
    self.data = {};
    self.skeletonGraphic = {};
}

} // namespace Quarvel
