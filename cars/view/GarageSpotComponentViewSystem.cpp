/*
 * Keeps one car view and moves it between maps. Load stores the new map's anchor, creates the view
 * through LoadUnit on the first call only, then places it with SetUnit and redraws it with
 * RefreshUnit. The car itself is not stored: each method looks it up again through Car and does
 * nothing when it is missing. Both coroutines compare instance ids after their wait, because the
 * view may be gone by then.
 */
#include "cars/view/GarageSpotComponentView.h"

#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/window/UIRefit.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "cars/view/UnitViewHelper.h"
#include "platform/Canvas.h"
#include "tables/Tables.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/window/UIFindHelper.h"

namespace Quarvel {

Unit* GarageSpotComponentViewSystem::Car(const GarageSpotComponentView& self) {
    // Falls back to the parent while data is unset, which is the case before the first Load and
    // after Destroy.
    const GarageSpotComponent* spots = self.data ? self.data.get() : self.GetParent<GarageSpotComponent>();
    return spots == nullptr ? nullptr : GarageSpotComponentSystem::GetUnit(*spots);
}

GarageSpotComponentView* GarageSpotComponentViewSystem::GetMy(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    return spots == nullptr ? nullptr : spots->GetComponent<GarageSpotComponentView>();
}

KivTask<> GarageSpotComponentViewSystem::Load(Ref<GarageSpotComponentView> self, Platform::Node* mapTemplate) {
    auto* spots = self->GetParent<GarageSpotComponent>();
    self->data = spots == nullptr ? nullptr : Ref<GarageSpotComponent>(*spots);
    self->templateTransform = mapTemplate == nullptr ? nullptr : UIFindHelper::FindDeepChild(*mapTemplate, AnchorPath);
    // The flag is set before the wait, so a second Load arriving meanwhile does not create another
    // view; it goes straight on to place the car under its own anchor.
    if (!self->isLoad) {
        self->isLoad = true;
        const int64_t viewId = self->InstanceId();
        co_await LoadUnit(self);
        if (self->InstanceId() != viewId) co_return;
    }
    SetUnit(*self);
    RefreshUnit(*self);
}

KivTask<> GarageSpotComponentViewSystem::LoadUnit(Ref<GarageSpotComponentView> self) {
    Unit* car = Car(*self);
    if (car == nullptr) co_return;
    const int64_t viewId = self->InstanceId();
    co_await UnitViewHelper::CreateView(Ref<Unit>(*car), self->templateTransform.Get());
    // SetUnit reads templateTransform afresh, so if a later Load changed the anchor during the
    // wait, the car lands under the newer one and not under the node passed to CreateView.
    if (self->InstanceId() == viewId) SetUnit(*self);
}

void GarageSpotComponentViewSystem::SetUnit(GarageSpotComponentView& self) {
    Unit* car = Car(self);
    Platform::Node* anchor = self.templateTransform.Get();
    // A map without the anchor node leaves the car where it was, with its active state unchanged.
    if (car == nullptr || anchor == nullptr) return;
    UnitViewHelper::SetParentTrans(*car, anchor);
    UnitViewHelper::SetUnitViewPosition(*car, anchor->Position());
    UnitViewHelper::SetUnitViewActive(*car, true);
}

void GarageSpotComponentViewSystem::SetOrderLayer(GarageSpotComponentView& self, int32_t layer) {
    Unit* car = Car(self);
    auto* view = car == nullptr ? nullptr : car->GetComponent<UnitView>();
    Platform::Node* root = view == nullptr ? nullptr : view->templateTransform.Get();
    auto* canvas = root == nullptr ? nullptr : root->GetComponentInChildren<Platform::Canvas>(true);
    if (canvas != nullptr) canvas->sortingOrder = layer;
}

void GarageSpotComponentViewSystem::RefreshUnit(GarageSpotComponentView& self) {
    Unit* car = Car(self);
    auto* view = car == nullptr ? nullptr : car->GetComponent<UnitView>();
    auto* skeleton = view == nullptr ? nullptr : view->GetComponent<SkeletonViewComponent>();
    auto* equipment = car == nullptr ? nullptr : car->GetComponent<EquipmentComponent>();
    // Without a loaded skeleton or an equipment component nothing is redrawn, and the idle
    // animation below is not started either.
    if (skeleton == nullptr || equipment == nullptr || !skeleton->skeletonAnimation) return;
    // Kept between refreshes, so the list reuses its memory.
    static std::vector<std::string> skins;
    EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false, skins);
    // The refit window's seat page keeps that slot opaque and draws the others see-through.
    UIRefit* refit = UIRefitSystem::Find(self);
    if (refit != nullptr && refit->isShow && !UIRefitSystem::IsGlobal(*refit)) {
        std::vector<std::string> keep;
        // When the slot is not found, keep stays empty and the skins are still changed.
        if (const EquipSlot* slot = EquipmentSlotComponentSystem::Get(*equipment, UIRefitSystem::GetEquipmentType(*refit)))
            keep.push_back(EquipmentHelper::GetEquipSlotSkin(*car, *slot, nullptr));
        SkeletonViewHelper::ChangeSkinWithAlphaControl(*skeleton, skins, keep);
    } else {
        SkeletonViewHelper::ChangeSkin(*skeleton, skins);
    }
    // PlayAnim cancels the view's running chain, so a refresh also cuts off a speed-up or
    // part-change sequence in progress.
    if (const DocAnim* anim = UnitViewSystem::GetAnim(*view)) UnitViewSystem::PlayAnim(*view, anim->IdleAnimation, 1, false);
}

void GarageSpotComponentViewSystem::GarageSpotComponentViewDestroySystem::Destroy(GarageSpotComponentView& self) {
    // With the flag cleared, a later Load would create the view again. The car and its UnitView
    // are not disposed here.
    self.isLoad = false;
    self.templateTransform.Reset();
    self.data = nullptr;
}

} // namespace Quarvel
