#pragma once
// The garage window: one card per garage spot in a scroll list, under the workshop's bottom sheet.
// Cards are made at every show and disposed at every hide.
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "cars/view/ESCarItem.h"
#include "cars/GarageSpotComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/ScrollRect.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class TypeRegistry;
class UIGarageViewComponent;

class UIGarage final : public Entity {
    KIV_ENTITY(UIGarage)
public:
    using ViewComponent = UIGarageViewComponent;
    std::vector<Ref<ESCarItem>> esCarItemList; // in the order the cards finished loading
    bool isShow = false;
    int32_t showSerial = 0;             // a card task of an earlier show drops its card
    int64_t lastMoneyRefresh = INT64_MIN; // unscaled ms of the last refresh a money change caused
    bool moneyRefreshPending = false;
};

#define UIGarageViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::ScrollRect, E_ScrollViewScrollRect, "E_ScrollView") \
    X(E, Platform::Image, E_ScrollViewImage, "E_ScrollView") \
    X(EG, Platform::RectTransform, EG_StoreItemContentRect, "E_ScrollView/Viewport/EG_StoreItemContent") \
    X(ES, ::Quarvel::ESBottomSheet, ESBottomSheet, "ES_BottomSheet")
class UIGarageViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGarageViewComponent)
    KIV_VIEW_ELEMENTS(UIGarageViewComponent_ELEMENTS)
};

class UIGarageSystem {
public:
    // Refreshes caused by money changes come at most this often.
    static constexpr int64_t MoneyRefreshMs = 500;

    static UIGarageViewComponent* View(UIGarage& self) { return self.GetComponent<UIGarageViewComponent>(); }
    static void RegisterUIEvent(UIGarage& self);
    static KivTask<> ShowWindowAsync(Ref<UIGarage> self);
    static KivTask<> LoadItems(Ref<UIGarage> self);
    static KivTask<> LoadItem(Ref<UIGarage> self, Ref<GarageSpot> spot);
    static void Refresh(UIGarage& self);
    static void OnHideWindow(UIGarage& self);
    // The open garage window of the entity's client scene, or null.
    static UIGarage* Find(const Entity& anyEntity);
    // A money change refreshes the cards only when one of them can now pay or no longer can.
    static void OnMoneyChanged(Ref<UIGarage> self);

private:
    static KivTask<> RefreshMoneyLater(Ref<UIGarage> self, int64_t waitMs);
};

class UIGarageEventHandler final
    : public UIWindowEventHandler<UIGarage, UIGarageViewComponent, UIWindowType::Normal,
                                  &UIGarageSystem::RegisterUIEvent, &UIGarageSystem::ShowWindowAsync, &UIGarageSystem::OnHideWindow> {};

class GarageSpotSetCurrentEventUIRefresh final : public AEvent<GarageSpotSetCurrentEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GarageSpotSetCurrentEvent a) override;
};
class GarageSpotUnlockEventUIGarageRefresh final : public AEvent<GarageSpotUnlockEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GarageSpotUnlockEvent a) override;
};
class MoneyRefreshEventUIGarageRefresh final : public AEvent<MoneyRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MoneyRefreshEvent a) override;
};
class NumericWatcherUIGarageRefresh final : public INumericWatcher {
public:
    void Run(const NumericChange& change) override;
};

// The garage window, its cards and the new-car window.
void RegisterGarageWindows(TypeRegistry& r);

} // namespace Quarvel
