#pragma once
// The workshop's parts window: the Global page with the four parts the car wears, and one page
// per add-on slot with the store cards of that slot. Every page switch aims the camera at the
// part and starts a new generation of cards, so a late card of an older page never joins.
#include "blocks/values/OrderedDict.h"
#include "cars/view/ESEquipItem.h"
#include "cars/view/ESStoreItem.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/UIAnimator.h"
#include "tables/TableEnums.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/widget/ESTabsToggle.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>

namespace Quarvel {

class EquipStoreItem;
class UIRefitViewComponent;

class UIRefit final : public Entity, public IAwake<>, public IDestroy, public IUpdate {
    KIV_ENTITY(UIRefit)

public:
    using ViewComponent = UIRefitViewComponent;

    OrderedDict<int32_t, Ref<ESStoreItem>> storeItemDict; // the open page's cards by store item
    bool isLoad = false;
    bool isShow = false;
    EquipStorePageType equipmentType = EquipStorePageType::Global;
    Platform::Handle<Platform::UIAnimator> panelAnimation;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
    int64_t generation = 0; // of the open page's cards
    // Money changes are looked at no more than twice a second.
    bool moneyChanged = false;
    int64_t nextMoneyLook = 0;
    OrderedDict<int32_t, bool> shownPayable; // per card, the affordability it was drawn with
};

#define UIRefitViewComponent_ELEMENTS(X) \
    X(EG, Platform::RectTransform, EG_Equip, "Panel/EG_Equip") \
    X(EG, Platform::RectTransform, EG_EquipItemGroup, "Panel/EG_Equip/EG_EquipItemGroup") \
    X(EG, Platform::RectTransform, EG_EquipItemContent, "Panel/EG_Equip/EG_EquipItemGroup/Viewport/EG_EquipItemContent") \
    X(ES, ::Quarvel::ESEquipItem, ES_EquipItemRoof, "Panel/EG_Equip/EG_EquipItemGroup/Viewport/EG_EquipItemContent/ES_EquipItemRoof") \
    X(ES, ::Quarvel::ESEquipItem, ES_EquipItemCarSeat, "Panel/EG_Equip/EG_EquipItemGroup/Viewport/EG_EquipItemContent/ES_EquipItemCarSeat") \
    X(ES, ::Quarvel::ESEquipItem, ES_EquipItemRearWing, "Panel/EG_Equip/EG_EquipItemGroup/Viewport/EG_EquipItemContent/ES_EquipItemRearWing") \
    X(ES, ::Quarvel::ESEquipItem, ES_EquipItemExhaust, "Panel/EG_Equip/EG_EquipItemGroup/Viewport/EG_EquipItemContent/ES_EquipItemExhaust") \
    X(EG, Platform::RectTransform, EG_BottomBar, "Panel/EG_Equip/EG_BottomBar") \
    X(EG, Platform::RectTransform, EG_Store, "Panel/EG_Store") \
    X(EG, Platform::RectTransform, EG_SheetBg, "Panel/EG_Store/EG_SheetBg") \
    X(ES, ::Quarvel::ESTabsToggle, ES_TabsToggleGlobal, "Panel/EG_Store/EG_SheetBg/Tabs/ES_TabsToggleGlobal") \
    X(ES, ::Quarvel::ESTabsToggle, ES_TabsToggleTail, "Panel/EG_Store/EG_SheetBg/Tabs/ES_TabsToggleTail") \
    X(ES, ::Quarvel::ESTabsToggle, ES_TabsToggleExhaust, "Panel/EG_Store/EG_SheetBg/Tabs/ES_TabsToggleExhaust") \
    X(ES, ::Quarvel::ESTabsToggle, ES_TabsToggleRoof, "Panel/EG_Store/EG_SheetBg/Tabs/ES_TabsToggleRoof") \
    X(ES, ::Quarvel::ESTabsToggle, ES_TabsToggleSeat, "Panel/EG_Store/EG_SheetBg/Tabs/ES_TabsToggleSeat") \
    X(EG, Platform::RectTransform, EG_StoreItemGroup, "Panel/EG_Store/EG_StoreItemGroup") \
    X(EG, Platform::RectTransform, EG_StoreItemContent, "Panel/EG_Store/EG_StoreItemGroup/Viewport/EG_StoreItemContent") \
    X(ES, ::Quarvel::ESBottomSheet, ESBottomSheet, "Panel/ES_BottomSheet")
class UIRefitViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIRefitViewComponent)
    KIV_VIEW_ELEMENTS(UIRefitViewComponent_ELEMENTS)
};

class UIRefitSystem {
public:
    static constexpr const char* StoreItemKey = "ES_StoreItem";
    static constexpr int64_t MoneyLookMs = 500;

    static UIRefitViewComponent* View(UIRefit& self) { return self.GetComponent<UIRefitViewComponent>(); }
    // The window of the client scene of any entity, or null.
    static UIRefit* Find(const Entity& anyEntity);
    static void RegisterUIEvent(UIRefit& self);
    static KivTask<> ShowWindowAsync(Ref<UIRefit> self);
    static void OnGlobalToggle(UIRefit& self) { OnToggle(self, EquipStorePageType::Global); }
    static void OnRearWingPageToggle(UIRefit& self);
    static void OnExhaustPageToggle(UIRefit& self) { OnToggle(self, EquipStorePageType::ExhaustPage); }
    static void OnRoofPageToggle(UIRefit& self) { OnToggle(self, EquipStorePageType::RoofPage); }
    static void OnSeatPageToggle(UIRefit& self) { OnToggle(self, EquipStorePageType::SeatPage); }
    static void OnToggle(UIRefit& self, EquipStorePageType page);
    static void ClickPageSetCamera(UIRefit& self, EquipStorePageType page);
    static KivTask<> SetGlobal(Ref<UIRefit> self);
    static KivTask<> SetPage(Ref<UIRefit> self, EquipStorePageType page);
    static KivTask<> NewItem(Ref<UIRefit> self, Ref<EquipStoreItem> item, int64_t generation);
    static void ClearItem(UIRefit& self);
    static void RefreshTabs(UIRefit& self);
    static void RefreshContent(UIRefit& self);
    static void RefreshStoreItem(UIRefit& self);
    static ESStoreItem* GetStoreItem(const UIRefit& self, int32_t configId);
    static void RefreshAll(UIRefit& self);
    static KivTask<> RefreshGuild(Ref<UIRefit> self);
    static EquipmentType GetEquipmentType(const UIRefit& self);
    // Only the seat page draws the car's other slots see-through.
    static bool IsGlobal(const UIRefit& self) { return self.equipmentType != EquipStorePageType::SeatPage; }
    static void OnHide(UIRefit& self) { self.isShow = false; }
    // Money moved: the cards whose affordability changed are redrawn, at most twice a second.
    static void OnMoneyChanged(UIRefit& self) { self.moneyChanged = true; }
    // Leaving the workshop: the window hidden, the driven car's view active again, the current
    // workshop hidden.
    static void LeaveWorkShop(const Entity& anyEntity);
    // Opening from the bottom sheet, and hiding for its other tabs.
    static void Open(const Entity& anyEntity);
    static void Hide(const Entity& anyEntity);

    class UIRefitAwakeSystem final : public AwakeSystem<UIRefit> {
    protected:
        void Awake(UIRefit& self) override;
    };
    class UIRefitDestroySystem final : public DestroySystem<UIRefit> {
    protected:
        void Destroy(UIRefit& self) override;
    };
    class UIRefitUpdateSystem final : public UpdateSystem<UIRefit> {
    protected:
        void Update(UIRefit& self) override;
    };

private:
    static void LookAtMoney(UIRefit& self);
};

class UIRefitEventHandler final
    : public UIWindowEventHandler<UIRefit, UIRefitViewComponent, UIWindowType::Normal,
                                  &UIRefitSystem::RegisterUIEvent, &UIRefitSystem::ShowWindowAsync, &UIRefitSystem::OnHide> {};

} // namespace Quarvel
