#pragma once
// The bottom sheet of the garage, refit and store windows: three tabs that switch between them,
// each locked while its feature's gate is closed, and the way back to the idle world.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/ESGoBack.h"
#include "ui/UIViewComponent.h"

namespace Quarvel {

class ESBottomSheetViewComponent;

class ESBottomSheet final : public Entity {
    KIV_ENTITY(ESBottomSheet)
public:
    using ViewComponent = ESBottomSheetViewComponent;
};

// A tab is reached through the toggle on its root and its looks by path.
#define ESBottomSheetViewComponent_ELEMENTS(X) \
    X(ES, ::Quarvel::ESGoBack, ESGoBack, "Tabs/ES_GoBack") \
    X(E, Platform::Toggle, UpgradeTabToggle, "Tabs/ES_BottomTabUpgrade") \
    X(N, Platform::Node, UpgradeTabNoSelect, "Tabs/ES_BottomTabUpgrade/E_NoSelect") \
    X(N, Platform::Node, UpgradeTabSelect, "Tabs/ES_BottomTabUpgrade/E_Select") \
    X(N, Platform::Node, UpgradeTabLock, "Tabs/ES_BottomTabUpgrade/EG_Lock") \
    X(E, Platform::Toggle, ShopTabToggle, "Tabs/ES_BottomTabShop") \
    X(N, Platform::Node, ShopTabNoSelect, "Tabs/ES_BottomTabShop/E_NoSelect") \
    X(N, Platform::Node, ShopTabSelect, "Tabs/ES_BottomTabShop/E_Select") \
    X(N, Platform::Node, ShopTabLock, "Tabs/ES_BottomTabShop/EG_Lock") \
    X(E, Platform::Toggle, GarageTabToggle, "Tabs/ES_BottomTabGarage") \
    X(N, Platform::Node, GarageTabNoSelect, "Tabs/ES_BottomTabGarage/E_NoSelect") \
    X(N, Platform::Node, GarageTabSelect, "Tabs/ES_BottomTabGarage/E_Select") \
    X(N, Platform::Node, GarageTabLock, "Tabs/ES_BottomTabGarage/EG_Lock") \
    X(E, Platform::TextLabel, GarageTabLockText, "Tabs/ES_BottomTabGarage/EG_Lock/E_LockText")
class ESBottomSheetViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESBottomSheetViewComponent)
    KIV_VIEW_ELEMENTS(ESBottomSheetViewComponent_ELEMENTS)
};

class ESBottomSheetSystem {
public:
    enum class Tab { Upgrade, Shop, Garage };

    static ESBottomSheetViewComponent* View(ESBottomSheet& self) { return self.GetComponent<ESBottomSheetViewComponent>(); }
    static void RegisterUIEvent(ESBottomSheet& self);
    static void OnUpgradeToggle(ESBottomSheet& self, bool on);
    static void OnShopToggle(ESBottomSheet& self, bool on);
    static void OnGarageToggle(ESBottomSheet& self, bool on);
    static void OpenUIInGameStore(ESBottomSheet& self);
    static void CloseUIInGameStore(ESBottomSheet& self);
    // Locks and looks from the gates: a closed tab and the selected tab cannot be clicked.
    static void RefreshTabs(ESBottomSheet& self);
    // The host window's tab on (the others off), without notifying, then the tabs refreshed.
    static void ShowWindowUpgrade(ESBottomSheet& self, Entity* context);
    static void ShowWindowShop(ESBottomSheet& self, Entity* context);
    static void ShowWindowGarage(ESBottomSheet& self, Entity* context);
    // Whether the tab's feature gate is open; a gate that is absent counts as closed.
    static bool IsTabOpen(ESBottomSheet& self, Tab tab);

private:
    static void Select(ESBottomSheet& self, Tab tab);
    static void RefreshTab(Platform::Toggle* toggle, Platform::Node* noSelect, Platform::Node* select, Platform::Node* lock, bool open);
};

} // namespace Quarvel
