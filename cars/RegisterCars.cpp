/*
 * Tells a TypeRegistry about the classes behind units, garage spots, equipment, the parts store,
 * workshops and the refit window: entities, lifecycle systems, event handlers, and attributes or
 * invokes filed under a key. RegisterCars enters the shared base itself, hands the rest to one
 * helper per group and ends with the save formats, which go through RegisterSaveClasses and need
 * no registry. UnitCacheComponent reads the filled registry when it awakes, so registration has to
 * be finished before a scene gets that component.
 */
#include "cars/RegisterCars.h"

#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/values/NumericType.h"
#include "cars/EquipLevelSweepValue.h"
#include "cars/view/ESEquipItem.h"
#include "cars/view/ESGarageBtn.h"
#include "cars/view/ESStoreItem.h"
#include "cars/EquipStoreComponent.h"
#include "cars/EquipmentComponent.h"
#include "cars/dormant/ESUnitHp.h"
#include "cars/GarageSpotComponent.h"
#include "cars/dormant/MoveComponent.h"
#include "cars/dormant/SE_Healing.h"
#include "cars/dormant/SE_StopAttack.h"
#include "cars/dormant/SkillComponent.h"
#include "cars/dormant/SkillComponentDispatcher.h"
#include "cars/dormant/StatusEffect.h"
#include "cars/dormant/StatusEffectComponentDispatcher.h"
#include "cars/dormant/TargetComponent.h"
#include "cars/dormant/UnitAIComponent.h"
#include "cars/dormant/UnitAIComponentDispatcher.h"
#include "cars/view/UnitMatView.h"
#include "cars/window/UIGarage.h"
#include "cars/Unit.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitComponent.h"
#include "cars/view/StoreCardEvents.h"
#include "cars/window/UIGetStoreItem.h"
#include "cars/window/UIRefit.h"
#include "cars/window/UIRefitEvents.h"
#include "cars/WorkShopComponent.h"
#include "cars/view/WorkShopView.h"
#include "cars/view/WorkShopViewEvents.h"
#include "cars/WorkShopFeatureGate.h"
#include "cars/view/CarPresentation.h"
#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "cars/GarageSpotActiveEventUIMainRefresh.h"
#include "cars/WorkShopFeatureActiveEventUIMainRefresh.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

// Takes no registry, so it can also be called without RegisterCars. A class that is to be saved
// needs a place in one of these lists besides its Entity line. UnitComponent is absent because it
// is not saved, and UnitCacheComponent rebuilds its list each time it awakes.
void RegisterCarsSaveFormats() {
    // The status effect classes have save formats here although their systems are registered with
    // the scaffolding, so removing or renaming one touches both places.
    RegisterSaveClasses<Unit, GarageSpotComponent, GarageSpot, EquipmentComponent, EquipSlot, StatusEffectComponent, StatusEffect,
                        StatusEffectTimerComponent>();
    RegisterSaveClasses<EquipStoreComponent, EquipStorePage, EquipStoreItem>();
    RegisterSaveClasses<WorkShopComponent, WorkShop>();
}

namespace {

// AI, movement, targets, skills and status effects: built, used by no game path yet.
void RegisterUnitScaffolding(TypeRegistry& r) {
    r.Entity<UnitAIComponent>();
    r.System<UnitAIComponentSystem::UnitAIComponentAwakeSystem>();
    r.System<UnitAIComponentSystem::UnitAIComponentDestroySystem>();
    r.Entity<UnitAIComponentDispatcher>();
    r.System<UnitAIComponentDispatcherSystem::UnitAIComponentDispatcherAwakeSystem>();
    r.System<UnitAIComponentDispatcherSystem::UnitAIComponentDispatcherDestroySystem>();
    // Timer handlers are filed under a TimerInvokeType value, not only under their class, so
    // AITimer is bound to UnitAI here; StatusEffectTimer further down follows the same scheme.
    r.Invoke<AITimer>(TimerInvokeType::UnitAI);
    r.Entity<MoveComponent>();
    r.Entity<TargetComponent>();
    r.Entity<SkillComponent>();
    r.System<SkillComponentSystem::SkillComponentAwakeSystem>();
    r.System<SkillComponentSystem::SkillComponentDestroySystem>();
    r.Entity<Skill>();
    r.System<SkillSystem::SkillAwakeSystem>();
    r.System<SkillSystem::SkillDestroySystem>();
    r.Entity<SkillComponentDispatcher>();
    r.System<SkillComponentDispatcherSystem::SkillComponentDispatcherAwakeSystem>();
    r.System<SkillComponentDispatcherSystem::SkillComponentDispatcherDestroySystem>();
    r.Entity<StatusEffectComponent>();
    // This component has a deserialize and a destroy system but none for awake, whereas
    // StatusEffect and StatusEffectTimerComponent have all three.
    r.System<StatusEffectComponentSystem::StatusEffectComponentDeserializeSystem>();
    r.System<StatusEffectComponentSystem::StatusEffectComponentDestroySystem>();
    r.Entity<StatusEffect>();
    r.System<StatusEffectSystem::StatusEffectAwakeSystem>();
    r.System<StatusEffectSystem::StatusEffectDestroySystem>();
    r.System<StatusEffectSystem::StatusEffectDeserializeSystem>();
    r.Entity<StatusEffectTimerComponent>();
    r.System<StatusEffectTimerComponentSystem::StatusEffectTimerComponentAwakeSystem>();
    r.System<StatusEffectTimerComponentSystem::StatusEffectTimerComponentDestroySystem>();
    r.System<StatusEffectTimerComponentSystem::StatusEffectTimerComponentDeserializeSystem>();
    r.Invoke<StatusEffectTimer>(TimerInvokeType::StatusEffectTimer);
    r.Entity<StatusEffectComponentDispatcher>();
    r.System<StatusEffectComponentDispatcherSystem::StatusEffectComponentDispatcherAwakeSystem>();
    r.System<StatusEffectComponentDispatcherSystem::StatusEffectComponentDispatcherDestroySystem>();
    // No key is passed with the attribute, since status effect handlers are looked up by short
    // class name. Renaming SE_Healing therefore changes the name it is found under.
    r.Attribute<StatusEffectHandlerAttribute, SE_Healing>();
    r.Attribute<StatusEffectHandlerAttribute, SE_StopAttack>();
    RegisterWidgetView<ESUnitHp, ESUnitHpViewComponent>(r);
    r.Entity<UnitMatView>();
    r.System<UnitMatViewSystem::UnitMatViewAwakeSystem>();
    r.System<UnitMatViewSystem::UnitMatViewDestroySystem>();
}

// The parts store that every workshop carries.
void RegisterEquipStore(TypeRegistry& r) {
    r.Entity<EquipStoreComponent>();
    r.System<EquipStoreComponentSystem::EquipStoreComponentAwakeSystem>();
    // The store, its pages and its items each pair an awake system with a deserialize system, the
    // step a loaded object goes through. A change to what awake sets up may need its counterpart
    // there.
    r.System<EquipStoreComponentSystem::EquipStoreComponentDeserializeSystem>();
    r.Entity<EquipStorePage>();
    r.System<EquipStorePageSystem::EquipStorePageAwakeSystem>();
    r.System<EquipStorePageSystem::EquipStorePageDeserializeSystem>();
    r.Entity<EquipStoreItem>();
    r.System<EquipStoreItemSystem::EquipStoreItemAwakeSystem>();
    r.System<EquipStoreItemSystem::EquipStoreItemDeserializeSystem>();
    r.Event<EquipStoreItemClaimEventTrackUnlock>();
}

// The refit window's cards.
void RegisterRefitCards(TypeRegistry& r) {
    // This card passes a path of its own, while ESEquipItem and ESGarageBtn below use the form
    // without one.
    RegisterWidgetView<ESStoreItem, ESStoreItemViewComponent>(r, "ui/objects/ES_StoreItem");
    r.System<ESStoreItemSystem::ESStoreItemDestroySystem>();
    RegisterWidgetView<ESEquipItem, ESEquipItemViewComponent>(r);
    RegisterWidgetView<ESGarageBtn, ESGarageBtnViewComponent>(r);
    r.Entity<UIGetStoreItem>();
    RegisterWindowView<UIGetStoreItemViewComponent>(r, "UI_GetStoreItem");
    // The handler is filed under the same window name that RegisterWindowView got above, so a
    // rename has to change both lines; UIRefit repeats its name in the same way.
    r.Attribute<AUIEventAttribute, UIGetStoreItemEventHandler>(UIGetStoreItem::StaticType(), "UI_GetStoreItem");
    r.Event<EquipStoreItemClaimEventUIGetStoreItemShow>();
    r.Entity<UIRefit>();
    r.System<UIRefitSystem::UIRefitAwakeSystem>();
    r.System<UIRefitSystem::UIRefitDestroySystem>();
    r.System<UIRefitSystem::UIRefitUpdateSystem>();
    RegisterWindowView<UIRefitViewComponent>(r, "UI_Refit");
    r.Attribute<AUIEventAttribute, UIRefitEventHandler>(UIRefit::StaticType(), "UI_Refit");
    // From here to the end of the function come the triggers that refresh the refit window: slot
    // changes, store claims, spot unlocks, gems and money. A further value shown in the window
    // needs a trigger of its own.
    r.Event<EquipmentSlotItemAddItemEventUIRefitRefresh>();
    r.Event<EquipmentSlotItemRemoveEventUIRefitRefresh>();
    r.Event<EquipStoreItemClaimEventRefreshUIRefitStore>();
    r.Event<GarageSpotUnlockEventRefreshUIRefit>();
    // The watcher is tied to one numeric type, so this line does not cover changes of other
    // numerics; money comes in through its own event just below.
    r.Attribute<NumericWatcherAttribute, NumericWatcherUIRefitRefresh>(NumericType::Gem);
    r.Event<MoneyRefreshEventUIRefitRefresh>();
}

void RegisterWorkShop(TypeRegistry& r) {
    r.Entity<WorkShopComponent>();
    r.System<WorkShopComponentSystem::WorkShopComponentAwakeSystem>();
    r.System<WorkShopComponentSystem::WorkShopComponentDeserializeSystem>();
    r.Entity<WorkShop>();
    r.System<WorkShopSystem::WorkShopAwakeSystem>();
    r.System<WorkShopSystem::WorkShopDeserializeSystem>();
    // The owner is filed under its gate value; the garage spots' owner is filed the same way in
    // RegisterCars.
    r.Attribute<FeatureGateOwnerAttribute, WorkShopFeatureGate>(FeatureGate::WorkShop);
    r.Entity<WorkShopComponentView>();
    r.Entity<WorkShopView>();
    r.System<WorkShopViewSystem::WorkShopViewDestroySystem>();
    r.Event<ShowWorkShopEventSetUnitAnimation>();
    r.Event<HideWorkShopEventSetUnitAnimation>();
}

} // namespace

// Registration order has an effect: UnitCacheComponent lists its classes in the registry's order,
// and that list sets the order in which UnitCacheHelper saves and attaches cached components.
void RegisterCars(TypeRegistry& r) {
    r.Entity<Unit>();
    r.System<UnitSystem::UnitAwakeSystem>();
    // A loaded unit takes its scale from its table row in this system; without it the scale would
    // stay at whatever the object held before.
    r.System<UnitSystem::UnitDeserializeSystem>();
    // UnitComponent declares no awake, destroy or deserialize step, so the entity entry is all it
    // needs.
    r.Entity<UnitComponent>();
    r.Entity<UnitCacheComponent>();
    r.Entity<GarageSpotComponent>();
    r.System<GarageSpotComponentSystem::GarageSpotComponentAwakeSystem>();
    r.System<GarageSpotComponentSystem::GarageSpotComponentDeserializeSystem>();
    r.Entity<GarageSpot>();
    r.System<GarageSpotSystem::GarageSpotAwakeSystem>();
    r.Event<EquipmentSlotMergeEventLevelConditionCheck>();
    r.Event<EquipmentSlotExchangeEventLevelConditionCheck>();
    r.Event<GarageSpotActiveEventUIMainRefresh>();
    r.Event<WorkShopFeatureActiveEventUIMainRefresh>();
    r.Attribute<FeatureGateOwnerAttribute, GarageSpotFeatureGate>(FeatureGate::GarageSpot);
    r.Entity<EquipmentComponent>();
    // The systems of EquipmentComponent are nested in EquipmentSlotComponentSystem, so a search
    // for the component's name followed by System does not find them.
    r.System<EquipmentSlotComponentSystem::EquipmentComponentDeserializeSystem>();
    r.System<EquipmentSlotComponentSystem::EquipmentComponentDestroySystem>();
    r.Entity<EquipSlot>();
    r.System<EquipSlotSystem::EquipSlotAwakeSystem>();
    r.System<EquipSlotSystem::EquipSlotDeserializeSystem>();
    r.System<EquipSlotSystem::EquipSlotDestroySystem>();
    // The awake system scans the registry once for classes marked as unit cache. A class
    // registered after that scan is left out by UpdateComponents and GetUnit until the cache
    // awakes again.
    r.System<UnitCacheComponentSystem::UnitCacheComponentAwakeSystem>();
    r.System<UnitCacheComponentSystem::UnitCacheComponentDestroySystem>();
    r.Attribute<FeatureSweepValueAttribute, EquipLevelSweepValue>(FeatureSweepValue::EquipLevel);
    RegisterEquipStore(r);
    RegisterRefitCards(r);
    RegisterWorkShop(r);
    RegisterUnitScaffolding(r);
    RegisterCarPresentation(r);
    RegisterGarageWindows(r);
    // Comes last, once the entity classes above are in the registry.
    RegisterCarsSaveFormats();
}

} // namespace Quarvel
