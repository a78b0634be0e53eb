/*
 * Enters the advert and store classes into the type registry, in groups that RegisterAds calls in
 * turn. A data class is registered as an entity, with systems for the life-cycle steps it needs,
 * and where it has them its timer callbacks, gate owner and event handlers. The registry passed in
 * is the only state the functions share. Each save list comes after the registration of the
 * entities it names, so a new saved class needs an entry in both places.
 */
#include "ads/RegisterAds.h"

#include "ads/AdComponent.h"
#include "ads/AdInterstitialComponent.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/view/AdInterstitialViewComponent.h"
#include "ads/view/AdViewComponent.h"
#include "ads/window/UIAdInterstitialTip.h"
#include "ads/window/UIRest.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "core/TimerInvokeType.h"
#include "ads/view/ESAdTicketBar.h"
#include "ads/FlyingObjectComponent.h"
#include "ads/view/ESFlyingObjectTimer.h"
#include "ads/view/FlyingObjectView.h"
#include "ads/window/UIFlyingObject.h"
#include "ads/AdTicketTradeComponent.h"
#include "ads/GemTradeComponent.h"
#include "ads/InGameStoreComponent.h"
#include "ads/PetrolTradeComponent.h"
#include "ads/RemoveAdComponent.h"
#include "ads/SideBarAdComponent.h"
#include "ads/window/UIAdNotReady.h"
#include "ads/view/ESGemTradeAdItem.h"
#include "ads/view/ESPetrolTradeAdItem.h"
#include "ads/view/ESRemoveAdCountDown.h"
#include "ads/window/UIGetGem.h"
#include "ads/window/UIInGameStore.h"
#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIViewAttribute.h"
#include "ads/view/ESNoAdBtn.h"
#include "ads/view/ESSideBarAd.h"
#include "ads/view/ESSideBarNoCd.h"

namespace Quarvel {

namespace {

// Of the entities registered here only AdInterstitialComponent is saved, through the list at the
// end of RegisterAds. The counter, the loop and its idle speed-up are in none of the save lists.
void RegisterInterstitials(TypeRegistry& r) {
    r.Entity<AdInterstitialComponent>();
    r.System<AdInterstitialComponentSystem::AdInterstitialComponentAwakeSystem>();
    r.System<AdInterstitialComponentSystem::AdInterstitialComponentDeserializeSystem>();
    r.Entity<AdInterstitialCounterComponent>();
    r.System<AdInterstitialCounterComponentSystem::AdInterstitialCounterComponentAwakeSystem>();
    r.Entity<AdInterstitialLoopComponent>();
    r.System<AdInterstitialLoopComponentSystem::AdInterstitialLoopComponentAwakeSystem>();
    r.System<AdInterstitialLoopComponentSystem::AdInterstitialLoopComponentDestroySystem>();
    r.Entity<AdInterstitialLoopIdleSpeedUpComponent>();
    r.System<AdInterstitialLoopIdleSpeedUpComponentSystem::AdInterstitialLoopIdleSpeedUpComponentAwakeSystem>();
    r.System<AdInterstitialLoopIdleSpeedUpComponentSystem::AdInterstitialLoopIdleSpeedUpComponentDestroySystem>();
    r.Invoke<AdInterstitialSpawnTimer>(TimerInvokeType::AdInterstitialLoopSpawn);
    r.Invoke<AdInterstitialLoopIdleSpeedUpComponentTimer>(TimerInvokeType::AdInterstitialLoopSpeedUp);
    // Makes this class the owner of its gate in the feature sweep; the flying object, the store
    // and the side bar advert are entered the same way below.
    r.Attribute<FeatureGateOwnerAttribute, AdInterstitialFeatureGate>(FeatureGate::AdInterstitial);
    r.Entity<AdInterstitialViewComponent>();
    r.System<AdInterstitialViewComponentSystem::AdInterstitialViewComponentAwakeSystem>();
    r.System<AdInterstitialViewComponentSystem::AdInterstitialViewComponentDestroySystem>();
    r.Event<AdInterstitialShowEventRefresh>();
    r.Event<AdInterstitialCounterMaxShowEventRefresh>();
    r.Event<ShowWindowEventEventAdInterstitialShow>();
    r.Event<HideWindowEventAdInterstitialShow>();
    r.Event<TouchFingerDownEventAdInterstitialRefresh>();
    r.Event<RemoveAdEventAdInterStop>();
    r.Event<EnableAdEventAdInterStart>();
    r.Entity<UIAdInterstitialTip>();
    // A window takes three entries: the entity, its view and its event handler. View and handler
    // get the same name string, so a rename has to change both.
    RegisterWindowView<UIAdInterstitialTipViewComponent>(r, "UI_AdInterstitialTip");
    r.Attribute<AUIEventAttribute, UIAdInterstitialTipEventHandler>(UIAdInterstitialTip::StaticType(),
                                                                    std::string("UI_AdInterstitialTip"));
    r.Entity<UIRest>();
    r.System<UIRestSystem::UIRestUpdateSystem>();
    r.System<UIRestSystem::UIRestDestroySystem>();
    RegisterWindowView<UIRestViewComponent>(r, "UI_Rest");
    r.Attribute<AUIEventAttribute, UIRestEventHandler>(UIRest::StaticType(), std::string("UI_Rest"));
}

void RegisterFlyingObjects(TypeRegistry& r) {
    r.Entity<FlyingObjectComponent>();
    r.System<FlyingObjectComponentSystem::FlyingObjectComponentAwakeSystem>();
    r.System<FlyingObjectComponentSystem::FlyingObjectComponentDeserializeSystem>();
    r.System<FlyingObjectComponentSystem::FlyingObjectComponentDestroySystem>();
    r.Entity<FlyingObject>();
    r.System<FlyingObjectSystem::FlyingObjectAwakeSystem>();
    r.System<FlyingObjectSystem::FlyingObjectDeserializeSystem>();
    r.System<FlyingObjectSystem::FlyingObjectDestroySystem>();
    r.Invoke<FlyingObjectAdStartTimer>(TimerInvokeType::FlyingObjectStart);
    r.Invoke<FlyingObjectComponentReappearTimer>(TimerInvokeType::FlyingObjectReappear);
    r.Attribute<FeatureGateOwnerAttribute, FlyingObjectFeatureGate>(FeatureGate::FlyingObject);
    // These two are saved from here and not from the list at the end of RegisterAds. The view,
    // window and widget registered after this line are in no save list.
    RegisterSaveClasses<FlyingObjectComponent, FlyingObject>();
    r.Entity<FlyingObjectView>();
    r.System<FlyingObjectViewSystem::FlyingObjectViewAwakeSystem>();
    r.System<FlyingObjectViewSystem::FlyingObjectViewUpdateSystem>();
    r.System<FlyingObjectViewSystem::FlyingObjectViewDestroySystem>();
    r.Event<FlyingObjectActionRepeatEventObjectAppear>();
    r.Event<FlyingObjectBoxEventEsBoxBtn>();
    r.Entity<UIFlyingObject>();
    r.System<UIFlyingObjectSystem::UIFlyingObjectDestroySystem>();
    RegisterWindowView<UIFlyingObjectViewComponent>(r, "UI_FlyingObject");
    r.Attribute<AUIEventAttribute, UIFlyingObjectEventHandler>(UIFlyingObject::StaticType(), std::string("UI_FlyingObject"));
    r.Event<FlyingObjectActionStartEventViewRefresh>();
    r.Event<FlyingObjectActionStopEventVIewRefresh>();
    // A widget names its entity and its view in one call, whereas a window registers the entity
    // separately.
    RegisterWidgetView<ESFlyingObjectTimer, ESFlyingObjectTimerViewComponent>(r);
    r.System<ESFlyingObjectTimerSystem::ESFlyingObjectTimerDestroySystem>();
    r.System<ESFlyingObjectCountDownUpdateSystem>();
}

// The store with the trades and ad removals under it. The store's awake step also adds
// WrapFeatureComponent and PerfectStartComponent, which are not classes of ads/ and so are not
// registered here.
void RegisterStore(TypeRegistry& r) {
    r.Entity<InGameStoreComponent>();
    r.System<InGameStoreComponentSystem::InGameStoreComponentAwakeSystem>();
    // Awake fills a new store and this step repairs a loaded one; without it the links would not
    // be set to the store's child gates after a load.
    r.System<InGameStoreComponentSystem::InGameStoreComponentDeserializeSystem>();
    r.System<InGameStoreComponentSystem::InGameStoreComponentDestroySystem>();
    // Ties the gate id to InGameStoreFeatureGate, whose Check passes the sweep's value on to the
    // store.
    r.Attribute<FeatureGateOwnerAttribute, InGameStoreFeatureGate>(FeatureGate::InGameStore);
    r.Event<InGameStoreFeatureActiveEventUIMainRefresh>();
    r.Entity<GemTradeComponent>();
    r.System<GemTradeComponentSystem::GemTradeComponentAwakeSystem>();
    r.Entity<GemTradeAdItem>();
    r.System<GemTradeAdItemSystem::GemTradeAdItemAwakeSystem>();
    r.System<GemTradeAdItemSystem::GemTradeAdItemDeserializeSystem>();
    r.System<GemTradeAdItemSystem::GemTradeAdItemDestroySystem>();
    r.Invoke<GemTradeAdItemStartTimer>(TimerInvokeType::GemTradeAdItemTimer);
    r.Event<DailyMidnightCycleEventGemTradeAdItemReset>();
    r.Event<StoreGemAdActionStartEventUICurrencyBarRefresh>();
    r.Event<StoreGemAdActionStopEventUICurrencyBarRefresh>();
    r.Entity<PetrolTradeComponent>();
    // The container needs only an awake step, which adds the offer with row 1. It keeps no link or
    // timer, so loading and destruction ask nothing of it.
    r.System<PetrolTradeComponentSystem::PetrolTradeComponentAwakeSystem>();
    r.Entity<PetrolTradeAdItem>();
    r.System<PetrolTradeAdItemSystem::PetrolTradeAdItemAwakeSystem>();
    // Puts the link on the live child timer and lets a saved cool-down go on; without this entry a
    // loaded offer would do neither.
    r.System<PetrolTradeAdItemSystem::PetrolTradeAdItemDeserializeSystem>();
    r.System<PetrolTradeAdItemSystem::PetrolTradeAdItemDestroySystem>();
    // The id must be the one that StartTimer and ContinueActionTimer hand to the cool-down.
    // Otherwise its ticks would not reach this callback, and neither the repeated event nor the
    // stop at the end would follow.
    r.Invoke<PetrolTradeAdItemStartTimer>(TimerInvokeType::PetrolTradeAdItemTimer);
    r.Event<DailyMidnightCycleEventPetrolTradeAdItemReset>();
    // No system is registered for this one: the store's awake step adds it, and the save list
    // below keeps it.
    r.Entity<AdTicketTradeComponent>();
    r.Entity<RemoveAdComponent>();
    r.System<RemoveAdComponentSystem::RemoveAdComponentAwakeSystem>();
    r.System<RemoveAdComponentSystem::RemoveAdComponentDeserializeSystem>();
    r.Entity<RemoveAllAdsPermanentlyComponent>();
    // One step is enough: Awake clears hasApplied on a new component, and after a load the saved
    // value stands as it was read.
    r.System<RemoveAllAdsPermanentlyComponentSystem::RemoveAllAdsPermanentlyComponentAwakeSystem>();
    r.Entity<RemoveAllAdsForDaysComponent>();
    r.System<RemoveAllAdsForDaysComponentSystem::RemoveAllAdsForDaysComponentAwakeSystem>();
    // This removal links a child timer as the petrol offer does, so it needs the deserialize and
    // destroy steps that the permanent one lacks.
    r.System<RemoveAllAdsForDaysComponentSystem::RemoveAllAdsForDaysComponentDeserializeSystem>();
    r.System<RemoveAllAdsForDaysComponentSystem::RemoveAllAdsForDaysComponentDestroySystem>();
    r.Invoke<RemoveAllAdsForDaysActionTimer>(TimerInvokeType::RemoveAllAdsForDaysAction);
    // Connects the two removals: the event published for the permanent one also reaches the
    // removal for days.
    r.Event<RemoveAllAdsPermanentlyAppliedEventRemoveAdForDaysStopAction>();
    RegisterSaveClasses<GemTradeComponent, GemTradeAdItem, PetrolTradeComponent, PetrolTradeAdItem, AdTicketTradeComponent,
                        RemoveAdComponent, RemoveAllAdsPermanentlyComponent, RemoveAllAdsForDaysComponent>();
}

// The visible side of the store. None of these classes is in a save list; they follow the saved
// offers through events, so an offer can publish a change without knowing which window is open.
void RegisterStoreWindows(TypeRegistry& r) {
    RegisterWidgetView<ESGemTradeAdItem, ESGemTradeAdItemViewComponent>(r);
    RegisterWidgetView<ESPetrolTradeAdItem, ESPetrolTradeAdItemViewComponent>(r);
    r.Entity<UIGetGem>();
    RegisterWindowView<UIGetGemViewComponent>(r, "UI_GetGem");
    r.Attribute<AUIEventAttribute, UIGetGemEventHandler>(UIGetGem::StaticType(), std::string("UI_GetGem"));
    RegisterWidgetView<ESRemoveAdCountDown, ESRemoveAdCountDownViewComponent>(r);
    r.System<ESRemoveAdCountDownUpdateSystem>();
    r.Event<RemoveAdEventESRemoveAdCountDownRefresh>();
    r.Event<EnableAdEventESRemoveAdCountDownRefresh>();
    r.Entity<UIInGameStore>();
    RegisterWindowView<UIInGameStoreViewComponent>(r, "UI_InGameStore");
    r.Attribute<AUIEventAttribute, UIInGameStoreEventHandler>(UIInGameStore::StaticType(), std::string("UI_InGameStore"));
    r.Event<StoreGemAdActionRepeatedEventUIInGameStoreRefresh>();
    // The petrol cool-down publishes its repeated event on each tick, the last one included, so
    // the window can follow the time as it runs down.
    r.Event<StorePetrolAdActionRepeatedEventUIInGameStoreRefresh>();
    r.Event<StoreGemAdActionStopEventUIInGameStoreRefresh>();
    r.Event<GemTradeAdItemDailyTimesRefreshEventUIInGameStoreRefresh>();
    r.Event<StorePetrolAdActionStopEventUIInGameStoreRefresh>();
    // Midnight changes the claims left without a claim or a tick, so the window needs this event
    // as well.
    r.Event<PetrolTradeAdItemDailyTimesRefreshEventUIInGameStoreRefresh>();
    r.Event<RemoveAllAdsPermanentlyAppliedEventUIInGameStoreRefresh>();
}

} // namespace

void RegisterAds(TypeRegistry& r) {
    r.Entity<AdComponent>();
    r.System<AdComponentSystem::AdComponentAwakeSystem>();
    r.System<AdComponentSystem::AdComponentDeserializeSystem>();
    r.System<AdComponentSystem::AdComponentDestroySystem>();
    r.Entity<AdTicketComponent>();
    RegisterInterstitials(r);
    r.Entity<AdViewComponent>();
    r.System<AdViewComponentSystem::AdViewComponentAwakeSystem>();
    r.System<AdViewComponentSystem::AdViewComponentDestroySystem>();
    r.Entity<UIAdNotReady>();
    RegisterWindowView<UIAdNotReadyViewComponent>(r, "UI_AdNotReady");
    r.Attribute<AUIEventAttribute, UIAdNotReadyEventHandler>(UIAdNotReady::StaticType(), std::string("UI_AdNotReady"));
    r.Entity<SideBarAdComponent>();
    r.System<SideBarAdComponentSystem::SideBarAdComponentAwakeSystem>();
    r.System<SideBarAdComponentSystem::SideBarAdComponentDeserializeSystem>();
    r.System<SideBarAdComponentSystem::SideBarAdComponentDestroySystem>();
    r.Entity<SideBarAd>();
    r.System<SideBarAdSystem::SideBarAdAwakeSystem>();
    r.System<SideBarAdSystem::SideBarAdDeserializeSystem>();
    r.System<SideBarAdSystem::SideBarAdDestroySystem>();
    r.System<SideBarAdSystem::SideBarAdUpdateSystem>();
    r.Invoke<SideBarAdStartTimer>(TimerInvokeType::SideBarAdStart);
    r.Invoke<SideBarAdReappearTimer>(TimerInvokeType::SideBarAdReappear);
    r.Event<DailyMidnightCycleEventSideBarAdReset>();
    r.Attribute<FeatureGateOwnerAttribute, SideBarAdFeatureGate>(FeatureGate::SideBarAd);
    RegisterWidgetView<ESSideBarAd, ESSideBarAdViewComponent>(r);
    RegisterWidgetView<ESSideBarNoCd, ESSideBarNoCdViewComponent>(r);
    r.System<ESSideBarAdSystem::ESSideBarAdAwakeSystem>();
    r.System<ESSideBarAdSystem::ESSideBarAdUpdateSystem>();
    r.Event<SideBarAdActionStartEventUIMainRefresh>();
    r.Event<SideBarAdActionStopEventUIMainRefresh>();
    r.Event<SideBarAdReappearFinishEventUIMainRefresh>();
    // Registered as a plain entity with an awake step; unlike the side bar widgets above it gets
    // no RegisterWidgetView call.
    r.Entity<ESNoAdBtn>();
    r.System<ESNoAdBtnSystem::ESNoAdBtnAwakeSystem>();
    RegisterFlyingObjects(r);
    RegisterStore(r);
    RegisterStoreWindows(r);
    RegisterWidgetView<ESAdTicketBar, ESAdTicketBarViewComponent>(r);
    r.Event<AdTicketRefreshEventUICurrencyBarRefresh>();
    // Comes last because it also names entities from the helpers: AdInterstitialComponent from
    // RegisterInterstitials and InGameStoreComponent from RegisterStore. Classes in the lists of
    // RegisterFlyingObjects and RegisterStore are not repeated here.
    RegisterSaveClasses<AdComponent, AdInterstitialComponent, AdTicketComponent, InGameStoreComponent, SideBarAdComponent, SideBarAd>();
}

} // namespace Quarvel
