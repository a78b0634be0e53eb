#pragma once
// The workshop's shop page: one scrolling list of pages (the ad removal with its time left, the
// gems and the petrol for an advert) above the workshop's bottom sheet. Every show starts at the
// top with the shop tab on. Its rows follow their offers' ticks while it exists, shown or hidden.
#include "ads/GemTradeAdItem.h"
#include "ads/PetrolTradeAdItem.h"
#include "ads/RemoveAdComponent.h"
#include "ads/view/ESGemTradeAdItem.h"
#include "ads/view/ESPetrolTradeAdItem.h"
#include "ads/view/ESRemoveAdCountDown.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/ScrollRect.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UIInGameStoreViewComponent;

class UIInGameStore final : public Entity {
    KIV_ENTITY(UIInGameStore)
public:
    using ViewComponent = UIInGameStoreViewComponent;
    bool isShow = false;
};

#define UIInGameStore_CONTENT "Panel/E_ScrollView/Viewport/EG_Content"
#define UIInGameStoreViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::ScrollRect, E_ScrollViewScrollRect, "Panel/E_ScrollView") \
    X(EG, Platform::RectTransform, EG_Content, UIInGameStore_CONTENT) \
    X(EG, Platform::RectTransform, EG_PackagesPage, UIInGameStore_CONTENT "/EG_PackagesPage") \
    X(EG, Platform::RectTransform, EG_RemoveAds, UIInGameStore_CONTENT "/EG_PackagesPage/EG_RemoveAds") \
    X(ES, ::Quarvel::ESRemoveAdCountDown, ESRemoveAdCountDown, UIInGameStore_CONTENT "/EG_PackagesPage/EG_RemoveAds/ES_RemoveAdCountDown") \
    X(EG, Platform::RectTransform, EG_DiamondPage, UIInGameStore_CONTENT "/EG_DiamondPage") \
    X(EG, Platform::RectTransform, EG_GemTrade, UIInGameStore_CONTENT "/EG_DiamondPage/EG_GemTrade") \
    X(EG, Platform::RectTransform, EG_GemTradeGroup, UIInGameStore_CONTENT "/EG_DiamondPage/EG_GemTrade/EG_GemTradeGroup") \
    X(ES, ::Quarvel::ESGemTradeAdItem, ESGemTradeAdItem, UIInGameStore_CONTENT "/EG_DiamondPage/EG_GemTrade/EG_GemTradeGroup/ES_GemTradeAdItem") \
    X(EG, Platform::RectTransform, EG_PetrolPage, UIInGameStore_CONTENT "/EG_PetrolPage") \
    X(EG, Platform::RectTransform, EG_PetrolTrade, UIInGameStore_CONTENT "/EG_PetrolPage/EG_PetrolTrade") \
    X(EG, Platform::RectTransform, EG_PetrolTradeGroup, UIInGameStore_CONTENT "/EG_PetrolPage/EG_PetrolTrade/EG_PetrolTradeGroup") \
    X(ES, ::Quarvel::ESPetrolTradeAdItem, ESPetrolTradeAdItem, UIInGameStore_CONTENT "/EG_PetrolPage/EG_PetrolTrade/EG_PetrolTradeGroup/ES_PetrolTradeAdItem") \
    X(ES, ::Quarvel::ESBottomSheet, ESBottomSheet, "Panel/ES_BottomSheet")
class UIInGameStoreViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIInGameStoreViewComponent)
    KIV_VIEW_ELEMENTS(UIInGameStoreViewComponent_ELEMENTS)
};

class UIInGameStoreSystem {
public:
    static UIInGameStoreViewComponent* View(UIInGameStore& self) { return self.GetComponent<UIInGameStoreViewComponent>(); }
    // The window of the entity's client scene once made (shown or hidden), or null.
    static UIInGameStore* Find(const Entity& anyEntity);
    static void RegisterUIEvent(UIInGameStore& self);
    static KivTask<> ShowWindowAsync(Ref<UIInGameStore> self, Entity* context);
    // The removal page (gone for good with the permanent removal), its time left and the tabs.
    static void Refresh(UIInGameStore& self);
    static void HideWindow(UIInGameStore& self);
};

class UIInGameStoreEventHandler final
    : public UIWindowEventHandler<UIInGameStore, UIInGameStoreViewComponent, UIWindowType::Normal, &UIInGameStoreSystem::RegisterUIEvent,
                                  &UIInGameStoreSystem::ShowWindowAsync, &UIInGameStoreSystem::HideWindow> {};

class StoreGemAdActionRepeatedEventUIInGameStoreRefresh final : public AEvent<StoreGemAdActionRepeatedEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StoreGemAdActionRepeatedEvent e) override;
};
class StorePetrolAdActionRepeatedEventUIInGameStoreRefresh final : public AEvent<StorePetrolAdActionRepeatedEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StorePetrolAdActionRepeatedEvent e) override;
};
// The rows redraw when their offer's cool-down ends or its claims come back at midnight, so
// "sold out" and "00:00" do not outlive their cause.
class StoreGemAdActionStopEventUIInGameStoreRefresh final : public AEvent<StoreGemAdActionStopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StoreGemAdActionStopEvent e) override;
};
class GemTradeAdItemDailyTimesRefreshEventUIInGameStoreRefresh final : public AEvent<GemTradeAdItemDailyTimesRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GemTradeAdItemDailyTimesRefreshEvent e) override;
};
class StorePetrolAdActionStopEventUIInGameStoreRefresh final : public AEvent<StorePetrolAdActionStopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StorePetrolAdActionStopEvent e) override;
};
class PetrolTradeAdItemDailyTimesRefreshEventUIInGameStoreRefresh final : public AEvent<PetrolTradeAdItemDailyTimesRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, PetrolTradeAdItemDailyTimesRefreshEvent e) override;
};
class RemoveAllAdsPermanentlyAppliedEventUIInGameStoreRefresh final : public AEvent<RemoveAllAdsPermanentlyAppliedEvent> {
protected:
    KivTask<> Run(EntityScene& scene, RemoveAllAdsPermanentlyAppliedEvent e) override;
};

} // namespace Quarvel
