/*
 * Fills the new-car window and closes it again. The unlock event passes its spot through the
 * window manager to ShowWindowAsync, which reads the body from the spot and the worn parts from
 * the car found through the spot's parent. The close button leads to OnClose by a listener set in
 * RegisterUIEvent.
 */
#include "cars/window/UIGetCar.h"

#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "platform/Node.h"
#include "platform/SkeletalView.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindowClose.h"

namespace Quarvel {

void UIGetCarSystem::RegisterUIEvent(UIGetCar& self) {
    auto* view = View(self);
    ESGetBtn* close = view != nullptr ? view->ESGetBtn() : nullptr;
    if (close == nullptr) return;
    // The listener keeps a Ref and tests it at the press, because the button may fire after the
    // window is gone.
    Ref<UIGetCar> window(self);
    ESGetBtnSystem::AddListener(*close, [window] {
        if (window && !window->IsDisposed()) OnClose(*window);
    });
}

KivTask<> UIGetCarSystem::ShowWindowAsync(Ref<UIGetCar> self, Ref<Entity> contextData) {
    auto* spot = contextData ? dynamic_cast<GarageSpot*>(contextData.get()) : nullptr;
    UIGetCarViewComponent* view = View(*self);
    if (spot == nullptr || view == nullptr) co_return;
    auto* spots = spot->GetParent<GarageSpotComponent>();
    // The spot describes only the body; the car that wears the parts comes from the component
    // holding the spots.
    Unit* car = spots != nullptr ? GarageSpotComponentSystem::GetUnit(*spots) : nullptr;
    auto* equipment = car != nullptr ? car->GetComponent<EquipmentComponent>() : nullptr;
    const DocUnit& row = spot->DocUnit();
    // The new body with its driver; a car that keeps its own frame shows its own parts.
    const DocUnit* skinUnit = row.IsFinalForm ? &row : nullptr;
    Platform::RectTransform* group = view->EG_CarSkeletonRect();
    auto* graphic = group != nullptr ? group->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true) : nullptr;
    if (graphic != nullptr && equipment != nullptr) {
        // A row with IsFinalForm set passes itself as skinUnit to both the skin list and the
        // animation choice; otherwise both get null.
        SkeletonViewHelper::ChangeSkin(*graphic, EquipmentSlotComponentSystem::GetSkinList(*equipment, skinUnit, false, false));
        if (const DocAnim* anim = UnitHelper::GetUniAnim(car, skinUnit, skinUnit != nullptr))
            SkeletonViewHelper::UISkeletonPlayAnim(*graphic, anim->IdleAnimation, graphic->TimeScale(), true);
    }
    // Stands outside the block above, so the name is written even when the car or its graphic is
    // missing.
    RichTextHelper::SetTextByKey(view->E_TextText(), {L10NHelper::GetValueParam(spot->DocData().Name, {})});
    co_return;
}

void UIGetCarSystem::OnClose(UIGetCar& self) {
    UIClickFeedback::ButtonSound();
    HideOwnWindow(self);
}

KivTask<> GarageSpotUnlockEventUIGetCarShow::Run(EntityScene& scene, GarageSpotUnlockEvent a) {
    UIComponent* ui = UIClickFeedback::WindowManager(scene);
    if (ui == nullptr || !a.data) co_return;
    // Started without waiting, so the unlock event does not wait for the window.
    UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UIGetCar::StaticType(), Ref<Entity>(a.data.get())).Coroutine();
}

} // namespace Quarvel
