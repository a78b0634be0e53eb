#pragma once
// The bottom sheet of the garage, refit and store windows: three tabs that switch between them,
// each locked while its feature's gate is closed, and the way back to the idle world.
#include "core/Entity.h"
#include "core/Systems.h"
#include "ui/widget/ESBottomTab.h"
#include "ui/widget/ESGoBack.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESBottomSheetViewComponent;

class ESBottomSheet final : public Entity {
    KIV_ENTITY(ESBottomSheet)
public:
    using ViewComponent = ESBottomSheetViewComponent;
    // The garage tab's lock text as last written: the label keeps its key and level, so only a
    // new level (or a new label) is formatted again.
    const void* shownLockLabel = nullptr;
    int32_t shownLockLevel = 0;
};

#define ESBottomSheetViewComponent_ELEMENTS(X) \
    X(ES, ::Quarvel::ESGoBack, ESGoBack, "Tabs/ES_GoBack") \
    X(ES, ::Quarvel::ESBottomTab, ESBottomTabUpgrade, "Tabs/ES_BottomTabUpgrade") \
    X(ES, ::Quarvel::ESBottomTab, ESBottomTabShop, "Tabs/ES_BottomTabShop") \
    X(ES, ::Quarvel::ESBottomTab, ESBottomTabGarage, "Tabs/ES_BottomTabGarage")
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
    static ESBottomTab* GetTab(ESBottomSheet& self, Tab tab);

private:
    static void Select(ESBottomSheet& self, Tab tab);
    static void RefreshTab(ESBottomSheet& self, Tab tab);
};

} // namespace Quarvel
