/*
 * Turns equipment, world and drag events into changes on screen: the car's skin and animations,
 * the equipment widget, the garage car, sound and vibration. The handlers start from the event's
 * slot or from the player's car and reach the views through the helpers at the top, which give
 * null where a view is absent. Widget changes are made straight away, except that a part added
 * while the refit window is open first plays its change animation. The feature checks run in
 * handlers of their own.
 */
#include "cars/view/EquipmentViewEvents.h"

#include "blocks/unlocks/FeatureHelper.h"
#include "cars/view/CarFeedback.h"
#include "cars/view/ESEquipment.h"
#include "cars/view/EquipmentComponentView.h"
#include "cars/view/GarageSpotComponentView.h"
#include "cars/window/UIRefit.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "cars/view/UnitViewEvents.h"
#include "cars/view/UnitViewHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "merge/window/UIMerge.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/DragDropComponent.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

const std::string NoAnimation; // plays nothing and lasts no time

// A slot's parent is the equipment component, whose parent in turn is the car; a break in that
// chain gives null.
Unit* CarOf(const EquipSlot& slot) {
    const auto* equipment = slot.GetParent<EquipmentComponent>();
    return equipment == nullptr ? nullptr : equipment->GetParent<Unit>();
}

UnitView* ViewOf(const EquipSlot& slot) {
    Unit* car = CarOf(slot);
    return car == nullptr ? nullptr : car->GetComponent<UnitView>();
}

// The add and remove handlers use this to stop early for a car whose equipment has no view.
bool HasEquipmentView(const EquipSlot& slot) {
    const auto* equipment = slot.GetParent<EquipmentComponent>();
    return equipment != nullptr && equipment->GetComponent<EquipmentComponentView>() != nullptr;
}

void RefreshGarageCar(const Entity& anyEntity) {
    if (GarageSpotComponentView* view = GarageSpotComponentViewSystem::GetMy(anyEntity)) GarageSpotComponentViewSystem::RefreshUnit(*view);
}

// The car's parts with the shown body, on the car view's skeleton.
void ApplySkin(const EquipSlot& slot) {
    UnitView* view = ViewOf(slot);
    auto* skeleton = view == nullptr ? nullptr : view->GetComponent<SkeletonViewComponent>();
    const auto* equipment = slot.GetParent<EquipmentComponent>();
    // The skeleton component can exist without its animation object; there is then nothing to put
    // a skin on.
    if (skeleton == nullptr || equipment == nullptr || !skeleton->skeletonAnimation) return;
    SkeletonViewHelper::ChangeSkin(*skeleton, EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false));
}

// Throws a logic_error if the tables are not loaded, so the handlers that play this sound depend
// on loaded tables.
void PlayEquipSound() {
    CarFeedback::PlaySound(TableConfigHelper::RequireLoaded<std::logic_error>("car refresh: no tables").tables->TbAudioConfig.EquipSound);
}

// The part-change loop of the world, awaited; nothing while the world is hidden.
KivTask<> WorldModifyChain(Ref<EntityScene> scene, Ref<EquipSlot> slot) {
    UnitView* view = ViewOf(*slot);
    const DocAnim* anim = view == nullptr ? nullptr : UnitViewSystem::GetAnim(*view);
    // The world check comes before the chain starts, so a change made while the world is hidden
    // ends at once, without animation.
    if (anim == nullptr || !UnitViewEvents::IsWorldShown(*scene)) co_return;
    co_await UnitViewSystem::PlayChain(Ref<UnitView>(*view), anim->WorldModifyAnim, anim->WorldDriftAnim);
}

ESEquipment* WidgetOf(const EquipSlot& slot) { return EquipmentComponentViewSystem::GetWidget(CarOf(slot)); }

// The check runs on the client scene, which is looked up from the scene the event came with.
void CheckFeatures(const Entity& anyEntity) {
    if (EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity)) FeatureHelper::CheckFeature(*client);
}

// A store part put on in the workshop: the part's own change animation, then idle.
KivTask<> PlayModify(Ref<EquipSlot> slot) {
    UnitView* view = ViewOf(*slot);
    const DocAnim* anim = view == nullptr ? nullptr : UnitViewSystem::GetAnim(*view);
    if (anim == nullptr) co_return;
    const EquipmentType kind = slot->Kind();
    // Four kinds have a change animation of their own. Any other kind, or an empty match, takes
    // NoAnimation, so its chain goes straight on to the idle animation.
    const std::string& modify = kind == EquipmentType::RearWing ? anim->RearWingModifyAnim
                                : kind == EquipmentType::Roof   ? anim->RoofWingModifyAnim
                                : kind == EquipmentType::Exhaust ? anim->ExhaustWingModifyAnim
                                : kind == EquipmentType::CarSeat ? anim->CarSeatWingModifyAnim
                                                                 : NoAnimation;
    Ref<UnitView> viewRef(*view);
    // The chain is kept as a task and awaited last, so the exhaust fire can start without waiting
    // for the animation to end.
    KivTask<> chain = UnitViewSystem::PlayChain(viewRef, modify, anim->IdleAnimation);
    if (kind == EquipmentType::Exhaust) UnitViewHelper::PlayFire(viewRef).Coroutine();
    co_await std::move(chain);
}

} // namespace

KivTask<> EquipmentSlotAddItemEventUnitRefresh::Run(EntityScene& scene, EquipmentSlotItemAddItemEvent a) {
    CarFeedback::Vibrate();
    // Placed before the checks below, so the garage car is refreshed even when the slot is missing
    // or its car has no equipment view.
    RefreshGarageCar(scene);
    if (!a.data || !HasEquipmentView(*a.data)) co_return;
    if (UIRefitSystem::Find(scene) != nullptr) co_await PlayModify(Ref<EquipSlot>(a.data));
    // Needed again because the slot can be disposed while the change animation is awaited.
    if (!a.data || a.data->IsDisposed()) co_return;
    if (ESEquipment* widget = WidgetOf(*a.data)) {
        // The slot's old item leaves the widget before the new one is added, so the two do not
        // stand there together.
        ESEquipmentSystem::RemoveItem(*widget, *a.data);
        ESEquipmentSystem::AddItemToEquipment(Ref<ESEquipment>(*widget), a.data).Coroutine();
    }
    UnitView* view = ViewOf(*a.data);
    auto* animation = view == nullptr ? nullptr : view->GetComponent<AnimationComponent>();
    // The restart is limited to the shown world; in the workshop PlayModify has already animated
    // the change.
    if (animation != nullptr && UnitViewEvents::IsWorldShown(scene)) AnimationComponentSystem::DoAnimRestart(*animation);
}

KivTask<> EquipmentSlotItemRemoveEventUnitRefresh::Run(EntityScene& scene, EquipmentSlotItemRemoveEvent a) {
    CarFeedback::Vibrate();
    RefreshGarageCar(scene);
    if (!a.data || !HasEquipmentView(*a.data)) co_return;
    UnitView* view = ViewOf(*a.data);
    const DocAnim* anim = view == nullptr ? nullptr : UnitViewSystem::GetAnim(*view);
    // Played without waiting, unlike the animation of an added part, so the widget loses its item
    // straight away.
    if (anim != nullptr && UIRefitSystem::Find(scene) != nullptr) UnitViewSystem::PlayAnim(*view, anim->GarageModifyAnim, 1, false);
    if (ESEquipment* widget = WidgetOf(*a.data)) ESEquipmentSystem::RemoveItem(*widget, *a.data);
    // The fire is played again only when the removed part was an exhaust, as other kinds do not
    // affect it.
    if (view != nullptr && a.data->Kind() == EquipmentType::Exhaust) UnitViewHelper::PlayFire(Ref<UnitView>(*view)).Coroutine();
}

KivTask<> EquipmentSlotMergeEventUnitRefresh::Run(EntityScene& scene, EquipmentSlotMergeEvent a) {
    CarFeedback::Vibrate();
    if (!a.equipSlot) co_return;
    Ref<EquipSlot> slot = a.equipSlot;
    ApplySkin(*slot);
    // The merge window may be closed or the event may carry no grid; the car side of the merge
    // goes on regardless.
    if (UIMerge* board = UIMergeSystem::Find(scene); board != nullptr && a.mergeGrid)
        UIMergeSystem::RemoveItemFromGrid(*board, a.mergeGrid->configId);
    PlayEquipSound();
    if (ESEquipment* widget = WidgetOf(*slot)) {
        ESEquipmentSystem::RemoveItem(*widget, *slot);
        ESEquipmentSystem::AddItemToEquipment(Ref<ESEquipment>(*widget), slot).Coroutine();
    }
    // Awaited last, so skin, board, sound and widget do not wait for the animation.
    co_await WorldModifyChain(Ref<EntityScene>(scene), slot);
}

KivTask<> EquipmentSlotExchangeEventUnitRefresh::Run(EntityScene& scene, EquipmentSlotExchangeEvent a) {
    CarFeedback::Vibrate();
    if (!a.equipSlot) co_return;
    Ref<EquipSlot> slot = a.equipSlot;
    if (ESEquipment* widget = WidgetOf(*slot)) {
        UIMerge* board = UIMergeSystem::Find(scene);
        // Null when the merge window is closed or the event has no grid. ExcChange is called
        // either way and receives that null.
        ESMergeGrid* cell = board == nullptr || !a.mergeGrid ? nullptr : UIMergeSystem::GetGrid(*board, a.mergeGrid->configId);
        ESEquipmentSystem::ExcChange(*widget, *slot, cell);
        // Follows the exchange so that the widget is redrawn from the slots as they stand after
        // it.
        ESEquipmentSystem::Refresh(*widget);
    }
    ApplySkin(*slot);
    PlayEquipSound();
    co_await WorldModifyChain(Ref<EntityScene>(scene), slot);
}

// Does not look at the event's slot, so features are checked even for an event on which the
// refresh handler stops early.
KivTask<> EquipmentSlotMergeEventWrapFeatureActive::Run(EntityScene& scene, EquipmentSlotMergeEvent) {
    CheckFeatures(scene);
    co_return;
}

KivTask<> EquipmentSlotExchangeEventWrapFeatureActive::Run(EntityScene& scene, EquipmentSlotExchangeEvent) {
    CheckFeatures(scene);
    co_return;
}

// An alpha change touches only the garage car; widget and skin stay as they are.
KivTask<> EquipmentSlotAlphaEventViewRefresh::Run(EntityScene& scene, EquipmentSlotAlphaEvent) {
    RefreshGarageCar(scene);
    co_return;
}

// Pairs with the hide handler below: the player's widget is active while the world is shown and
// inactive while it is hidden.
KivTask<> ShowWorldEventESEquipmentLevelTextRefresh::Run(EntityScene& scene, ShowWorldEvent) {
    if (ESEquipment* widget = EquipmentComponentViewSystem::GetWidget(UnitHelper::GetMyCar(scene))) ESEquipmentSystem::SetActive(*widget, true);
    co_return;
}

KivTask<> HideWorldEventESEquipmentLevelTextRefresh::Run(EntityScene& scene, HideWorldEvent) {
    if (ESEquipment* widget = EquipmentComponentViewSystem::GetWidget(UnitHelper::GetMyCar(scene))) ESEquipmentSystem::SetActive(*widget, false);
    co_return;
}

KivTask<> IdleTapFinishEventESEquipmentLevelTextRefresh::Run(EntityScene& scene, IdleTapFinishEvent) {
    if (ESEquipment* widget = EquipmentComponentViewSystem::GetWidget(UnitHelper::GetMyCar(scene)))
        ESEquipmentSystem::SetLevelTextActive(*widget, false);
    co_return;
}

void DragDropWatcherESEquipmentLevelTextRefresh::Run(const DragDropArg& arg) {
    // Drag events can arrive while there is no current scene, and the lookup of the player's car
    // is not tried then.
    if (!arg.clientScene || CurrentScenesComponentSystem::CurrentScene(*arg.clientScene) == nullptr) return;
    Unit* car = UnitHelper::GetMyCar(*arg.clientScene);
    // The level texts follow the live drag state: on during a drag, off after it.
    if (ESEquipment* widget = EquipmentComponentViewSystem::GetWidget(car)) ESEquipmentSystem::SetLevelTextActive(*widget, DragDropComponentSystem::OnDrag());
    // The view is left null while arg.onDrag is set, so the drift animation below starts only on
    // the event that ends a drag.
    UnitView* view = car == nullptr || arg.onDrag ? nullptr : car->GetComponent<UnitView>();
    const DocAnim* anim = view == nullptr ? nullptr : UnitViewSystem::GetAnim(*view);
    if (anim != nullptr) UnitViewSystem::PlayAnim(*view, anim->WorldDriftAnim, 1, true);
}

} // namespace Quarvel
