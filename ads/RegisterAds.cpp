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
#include "ads/GemTradeAdItem.h"
#include "ads/InGameStoreComponent.h"
#include "ads/PetrolTradeAdItem.h"
#include "ads/SideBarAdComponent.h"
#include "ads/window/UIAdNotReady.h"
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
    RegisterWindowView<UIAdInterstitialTipViewComponent>(r, "UI_AdInterstitialTip");
    r.Attribute<AUIEventAttribute, UIAdInterstitialTipEventHandler>(UIAdInterstitialTip::StaticType(),
                                                                    std::string("UI_AdInterstitialTip"));
    r.Entity<UIRest>();
    r.System<UIRestSystem::UIRestUpdateSystem>();
    r.System<UIRestSystem::UIRestDestroySystem>();
    RegisterWindowView<UIRestViewComponent>(r, "UI_Rest");
    r.Attribute<AUIEventAttribute, UIRestEventHandler>(UIRest::StaticType(), std::string("UI_Rest"));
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
    r.Entity<ESNoAdBtn>();
    r.System<ESNoAdBtnSystem::ESNoAdBtnAwakeSystem>();
    r.Entity<FlyingObjectComponent>();
    r.Entity<FlyingObject>();
    r.Entity<InGameStoreComponent>();
    r.System<InGameStoreComponentSystem::InGameStoreComponentAwakeSystem>();
    r.System<InGameStoreComponentSystem::InGameStoreComponentDeserializeSystem>();
    r.System<InGameStoreComponentSystem::InGameStoreComponentDestroySystem>();
    r.Entity<GemTradeComponent>();
    r.Entity<GemTradeAdItem>();
    r.Entity<PetrolTradeComponent>();
    r.Entity<PetrolTradeAdItem>();
    r.Entity<UIGetGem>();
    r.Entity<UIInGameStore>();
    RegisterWidgetView<ESAdTicketBar, ESAdTicketBarViewComponent>(r);
    r.Event<AdTicketRefreshEventUICurrencyBarRefresh>();
    RegisterSaveClasses<AdComponent, AdInterstitialComponent, AdTicketComponent, InGameStoreComponent, SideBarAdComponent, SideBarAd>();
}

} // namespace Quarvel
