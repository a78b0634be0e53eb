/*
 * Enters the types of the idle world, petrol and offline revenue into the TypeRegistry handed in:
 * entities, lifecycle systems, event handlers, timer callbacks, windows and feature gates.
 * RegisterWorld is the entry point: it takes the world model first, then calls the helpers for
 * petrol, offline revenue and views, and declares the save classes at the end. Nothing is kept
 * here between calls. A window's string is given twice, once for its view component and once for
 * its event handler, and the two have to stay the same.
 */
#include "world/RegisterWorld.h"

#include "blocks/unlocks/FeatureHelper.h"
#include "ui/window/UIViewAttribute.h"
#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/view/ESGetGasItemAd.h"
#include "world/view/ESPhysicalStrengthBar.h"
#include "world/OfflineRevenueComponent.h"
#include "world/OfflineRevenueFeatureGate.h"
#include "world/PetrolExpHandlers.h"
#include "world/window/UIGetGas.h"
#include "world/window/UIGetGasItem.h"
#include "world/window/UIOfflineRevenue.h"
#include "world/PetrolComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/WorldDictComponent.h"
#include "world/WorldEnvironmentComponent.h"
#include "world/WorldFeatureGates.h"
#include "world/view/ESIncomeSecond.h"
#include "world/view/ESProgressSpeed.h"
#include "world/view/ESSpeedTable.h"
#include "world/view/ESincomeUpgrade.h"
#include "world/view/IdleInComeComponentView.h"
#include "world/window/UIMain.h"
#include "world/view/WorldView.h"
#include "world/view/WorldViewEvents.h"

namespace Quarvel {

// The classes that take part in saving; windows, widgets and views are not among them.
// WorldUnlockDictComponent is listed because its format is still read, although its contents are
// rebuilt from the worlds after a load. A new saved class needs an entry here as well as its
// Entity line.
void RegisterWorldSaveFormats() {
    RegisterSaveClasses<IdleTapComponent, IdleInComeComponent, WorldComponent, World, WorldEnvironmentComponent,
                        WorldEnvironment, WorldDictComponent, WorldUnlockDictComponent, PetrolComponent, OfflineRevenueComponent>();
}

namespace {

void RegisterPetrol(TypeRegistry& r) {
    r.Entity<PetrolComponent>();
    // Petrol has two ways into play: the awake system serves a component newly added, the
    // deserialize system one that comes from a save. Setup needed in both cases has to be reached
    // from both.
    r.System<PetrolComponentSystem::PetrolComponentAwakeSystem>();
    r.System<PetrolComponentSystem::PetrolComponentDeserializeSystem>();
    // The callback is bound to an enum value rather than to a name, so the code that starts the
    // cooldown timer has to use this same value.
    r.Invoke<PetrolComponentCoolDownTimer>(TimerInvokeType::PetrolCoolDownReappear);
    // A further source of petrol experience needs a handler class in PetrolExpHandlers and a line
    // in this group.
    r.Event<EquipStoreItemClaimEventAddPetrolExp>();
    r.Event<GarageSpotUnlockEventAddPetrolExp>();
    r.Event<NewMergeItemEventAddPetrolExp>();
    r.Event<StageBreakDifficultyEventAddPetrolExp>();
    r.Event<StageRepeatEventAddPetrolExp>();
    RegisterWidgetView<ESPhysicalStrengthBar, ESPhysicalStrengthBarViewComponent>(r);
    r.System<ESPhysicalStrengthBarSystem::ESPhysicalStrengthBarUpdateSystem>();
    // This widget is also part of the gas window: UIGetGasSystem passes its own event registration
    // and its showing on to it.
    RegisterWidgetView<ESGetGasItemAd, ESGetGasItemAdViewComponent>(r);
    r.System<ESGetGasItemAdUpdateSystem>();
    r.Entity<UIGetGas>();
    RegisterWindowView<UIGetGasViewComponent>(r, "UI_GetGas");
    // The handler is keyed by the window's static type, the same key with which
    // UIGetGasSystem::OnClose asks for the window to be hidden.
    r.Attribute<AUIEventAttribute, UIGetGasEventHandler>(UIGetGas::StaticType(), "UI_GetGas");
    r.Entity<UIGetGasItem>();
    RegisterWindowView<UIGetGasItemViewComponent>(r, "UI_GetGasItem");
    r.Attribute<AUIEventAttribute, UIGetGasItemEventHandler>(UIGetGasItem::StaticType(), "UI_GetGasItem");
}

void RegisterOfflineRevenue(TypeRegistry& r) {
    r.Entity<OfflineRevenueComponent>();
    r.System<OfflineRevenueComponentSystem::OfflineRevenueComponentAwakeSystem>();
    r.System<OfflineRevenueComponentSystem::OfflineRevenueComponentDeserializeSystem>();
    r.Entity<OfflineRevenueViewComponent>();
    r.Event<AppFocusEventOfflineIncomeShow>();
    r.Entity<UIOfflineRevenue>();
    RegisterWindowView<UIOfflineRevenueViewComponent>(r, "UI_OfflineRevenue");
    r.Attribute<AUIEventAttribute, UIOfflineRevenueEventHandler>(UIOfflineRevenue::StaticType(), "UI_OfflineRevenue");
    // The gate for offline revenue is entered beside its component; the two gates for the idle
    // features are entered at the end of RegisterWorld.
    r.Attribute<FeatureGateOwnerAttribute, OfflineRevenueFeatureGate>(FeatureGate::OfflineRevenue);
}

void RegisterWorldView(TypeRegistry& r) {
    r.Entity<WorldComponentView>();
    r.Entity<WorldView>();
    r.System<WorldViewSystem::WorldViewUpdateSystem>();
    r.System<WorldViewSystem::WorldViewDestroySystem>();
    r.Entity<IdleInComeComponentView>();
    r.System<ProducerUpgrade3DViewControlSystem::IdleInComeComponentViewDestroySystem>();
    // A widget is registered together with its view component, and its update or destroy systems
    // are added on separate lines where it has them. ESincomeUpgrade and ESSpeedTable below have
    // neither.
    RegisterWidgetView<ESIncomeSecond, ESIncomeSecondViewComponent>(r);
    r.System<ESIncomeSecondSystem::UIRestUpdateSystem>();
    r.System<ESIncomeSecondSystem::ESIncomeSecondDestroySystem>();
    RegisterWidgetView<ESincomeUpgrade, ESincomeUpgradeViewComponent>(r);
    RegisterWidgetView<ESProgressSpeed, ESProgressSpeedViewComponent>(r);
    r.System<ESProgressSpeedSystem::ESProgressSpeedDestroySystem>();
    RegisterWidgetView<ESSpeedTable, ESSpeedTableViewComponent>(r);
    r.Event<HideWorldEventWorldViewHide>();
    r.Event<HideWorldEventIdleIncomeRefresh>();
    r.Event<ShowWorldEventSetIdleIncomeUnit>();
    r.Event<IdleAddIncomeEventCreatIncomeText>();
    r.Event<IdleOnTapEventRefreshUnitAnimSpeed>();
    r.Event<IdleTapFinishEventRefreshUnitAnimSpeed>();
    r.Event<TouchFingerDownEventSaveClickPosition>();
    r.Event<IdleOnTapEventShowClickVfx>();
    r.Entity<UIMain>();
    // Another UIRestUpdateSystem is registered above for ESIncomeSecond. The two are different
    // types, told apart by the class they are nested in, so the qualifier matters.
    r.System<UIMainSystem::UIRestUpdateSystem>();
    RegisterWindowView<UIMainViewComponent>(r, "UI_Main");
    r.Attribute<AUIEventAttribute, UIMainEventHandler>(UIMain::StaticType(), "UI_Main");
    r.Event<IdlTapTipTimerStartEventUIMainRefresh>();
    r.Event<IdleTapTipTimerFinishEventUIMainRefresh>();
    r.Event<CityEscapeComponentShowEventUIMainRefresh>();
}

} // namespace

void RegisterWorld(TypeRegistry& r) {
    r.Entity<IdleInComeComponent>();
    r.System<IdleInComeComponentSystem::IdleInComeComponentAwakeSystem>();
    r.System<IdleInComeComponentSystem::IdleInComeComponentUpdateSystem>();
    r.System<IdleInComeComponentSystem::IdleInComeComponentDeserializeSystem>();
    r.Entity<IdleTapComponent>();
    r.System<IdleTapComponentSystem::IdleTapComponentAwakeSystem>();
    r.System<IdleTapComponentSystem::IdleTapComponentUpdateSystem>();
    r.System<IdleTapComponentSystem::IdleTapComponentDeserializeSystem>();
    r.System<IdleTapComponentSystem::IdleTapComponentDestroySystem>();
    r.Invoke<IdleTapTimer>(TimerInvokeType::IdleTapTipReappear);
    r.Event<WinStageEventFeatureActive>();
    r.Event<WinRaceEventFeatureActivate>();
    r.Entity<WorldComponent>();
    // Awake builds the worlds from the tables for a new component; Deserialize reconciles saved
    // worlds with the tables. They add the same child components, so a change to one usually
    // concerns the other.
    r.System<WorldComponentSystem::WorldComponentAwakeSystem>();
    r.System<WorldComponentSystem::WorldComponentDeserializeSystem>();
    // Neither dictionary has a deserialize system. Their lookups hold references that are not
    // saved, and the deserialize system of WorldComponent fills them again once the saved worlds
    // are there.
    r.Entity<WorldDictComponent>();
    r.System<WorldDictComponentSystem::WorldDictComponentAwakeSystem>();
    r.System<WorldDictComponentSystem::WorldDictComponentDestroySystem>();
    r.Entity<WorldUnlockDictComponent>();
    r.System<WorldUnlockDictComponentSystem::WorldUnlockDictComponentAwakeSystem>();
    r.System<WorldUnlockDictComponentSystem::WorldUnlockDictComponentDestroySystem>();
    r.Entity<World>();
    r.System<WorldSystem::WorldAwakeSystem>();
    r.Entity<WorldEnvironmentComponent>();
    r.System<WorldEnvironmentComponentSystem::WorldEnvironmentComponentAwakeSystem>();
    r.System<WorldEnvironmentComponentSystem::WorldEnvironmentComponentDestroySystem>();
    r.Entity<WorldEnvironment>();
    r.System<WorldEnvironmentSystem::WorldEnvironmentAwakeSystem>();
    RegisterPetrol(r);
    RegisterOfflineRevenue(r);
    RegisterWorldView(r);
    r.Attribute<FeatureGateOwnerAttribute, IdleTapSpeedUpFeatureGate>(FeatureGate::IdleTapSpeedUp);
    r.Attribute<FeatureGateOwnerAttribute, IdleInComeLevelUpAdFeatureGate>(FeatureGate::IdleInComeLevelUpAd);
    // By this point the ten save classes have been entered as entities, either above or by one of
    // the helpers.
    RegisterWorldSaveFormats();
}

} // namespace Quarvel
