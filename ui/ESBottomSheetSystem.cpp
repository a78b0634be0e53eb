/*
 * Switches between the store and garage windows from a row of tabs. A tap runs a toggle handler,
 * which hides the other window, opens its own and refreshes the tabs; a window that is already
 * showing goes through Select instead, which sets the toggles without raising those handlers. Both
 * paths end in RefreshTabs, which reads the toggles and the feature gates and derives the locks,
 * looks and clickability from them.
 */
#include "ui/ESBottomSheet.h"

#include "ads/InGameStoreComponent.h"
#include "ads/UIInGameStore.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UIGarage.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "ui/RichTextHelper.h"
#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"
#include "ui/UIListenerHelper.h"

namespace Quarvel {

namespace {

void SetTab(Platform::Toggle* toggle, bool on) {
    if (toggle != nullptr) toggle->SetIsOnWithoutNotify(on);
}

// Null both when there is no player unit and when the unit has no garage component; callers treat
// the two alike.
GarageSpotComponent* GarageSpots(const Entity& self) {
    Unit* player = UnitHelper::GetMyUnit(self);
    return player != nullptr ? player->GetComponent<GarageSpotComponent>() : nullptr;
}

void HideGarage(ESBottomSheet& self) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UIGarage::StaticType());
}

void ShowGarage(ESBottomSheet& self) {
    // Started without waiting, so the window may still be opening when the caller refreshes the
    // tabs.
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UIGarage::StaticType(), nullptr).Coroutine();
}

} // namespace

void ESBottomSheetSystem::RegisterUIEvent(ESBottomSheet& self) {
    ESBottomSheetViewComponent* view = View(self);
    if (view == nullptr) return;
    // The back button is a nested widget with its own handler, so it has to be registered
    // separately.
    if (ESGoBack* back = view->ESGoBack()) ESGoBackSystem::RegisterUIEvent(*back);
    UIListenerHelper::AddValueChanged(view->UpgradeTabToggle(), self, &OnUpgradeToggle);
    UIListenerHelper::AddValueChanged(view->ShopTabToggle(), self, &OnShopToggle);
    UIListenerHelper::AddValueChanged(view->GarageTabToggle(), self, &OnGarageToggle);
}

// The refit window is opened and hidden here once it is built.
void ESBottomSheetSystem::OnUpgradeToggle(ESBottomSheet& self, bool on) {
    // A toggle also reports being switched off. Ignoring that keeps one tab change from playing
    // the feedback and moving the windows twice.
    if (!on) return;
    UIClickFeedback::VibrateAndSound();
    CloseUIInGameStore(self);
    HideGarage(self);
    RefreshTabs(self);
}

void ESBottomSheetSystem::OnShopToggle(ESBottomSheet& self, bool on) {
    if (!on) return;
    UIClickFeedback::VibrateAndSound();
    // The garage is hidden before the store is asked for, so the two tabs' windows are not left
    // stacked.
    HideGarage(self);
    OpenUIInGameStore(self);
    RefreshTabs(self);
}

void ESBottomSheetSystem::OnGarageToggle(ESBottomSheet& self, bool on) {
    if (!on) return;
    UIClickFeedback::VibrateAndSound();
    CloseUIInGameStore(self);
    ShowGarage(self);
    RefreshTabs(self);
}

void ESBottomSheetSystem::OpenUIInGameStore(ESBottomSheet& self) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UIInGameStore::StaticType(), nullptr).Coroutine();
}

void ESBottomSheetSystem::CloseUIInGameStore(ESBottomSheet& self) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UIInGameStore::StaticType());
}

// Upgrade answers false whatever the state, so its lock stays visible and its toggle cannot be
// clicked. For the other two, a missing player unit, client scene or component also counts as
// closed.
bool ESBottomSheetSystem::IsTabOpen(ESBottomSheet& self, Tab tab) {
    if (tab == Tab::Garage) {
        GarageSpotComponent* spots = GarageSpots(self);
        return spots != nullptr && GarageSpotComponentSystem::IsActivate(*spots);
    }
    if (tab != Tab::Shop) return false; // the workshop's gate is read here once it is built
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    auto* store = client != nullptr ? client->GetComponent<InGameStoreComponent>() : nullptr;
    return store != nullptr && InGameStoreComponentSystem::IsActivate(*store);
}

void ESBottomSheetSystem::RefreshTab(Platform::Toggle* toggle, Platform::Node* noSelect, Platform::Node* select, Platform::Node* lock,
                                     bool open) {
    // Set before the toggle test, so the lock follows the gate even when the toggle element is
    // missing.
    if (lock != nullptr) lock->SetActive(!open);
    if (toggle == nullptr) return;
    bool on = toggle->IsOn();
    if (noSelect != nullptr) noSelect->SetActive(!on);
    if (select != nullptr) select->SetActive(on);
    // The selected tab is not clickable, so a tap cannot switch it off and leave no tab selected.
    // An open, unselected tab gets true; an open, selected one gets false, as does a closed one.
    toggle->interactable = open && !on;
}

void ESBottomSheetSystem::RefreshTabs(ESBottomSheet& self) {
    ESBottomSheetViewComponent* view = View(self);
    if (view == nullptr) return;
    RefreshTab(view->UpgradeTabToggle(), view->UpgradeTabNoSelect(), view->UpgradeTabSelect(), view->UpgradeTabLock(), IsTabOpen(self, Tab::Upgrade));
    RefreshTab(view->ShopTabToggle(), view->ShopTabNoSelect(), view->ShopTabSelect(), view->ShopTabLock(), IsTabOpen(self, Tab::Shop));
    RefreshTab(view->GarageTabToggle(), view->GarageTabNoSelect(), view->GarageTabSelect(), view->GarageTabLock(), IsTabOpen(self, Tab::Garage));
    // The level is filled in even when the garage is open, where the hidden lock node covers it.
    // Without the component the label keeps its previous text.
    if (GarageSpotComponent* spots = GarageSpots(self))
        RichTextHelper::SetTextL10N(view->GarageTabLockText(), "改装界面/等级条件", {std::to_string(GarageSpotComponentSystem::GetUnlockLevel(*spots))});
}

void ESBottomSheetSystem::Select(ESBottomSheet& self, Tab tab) {
    ESBottomSheetViewComponent* view = View(self);
    if (view == nullptr) return;
    // Silently: the host is being shown already, so its tab's handler must not open it again.
    SetTab(view->UpgradeTabToggle(), tab == Tab::Upgrade);
    SetTab(view->ShopTabToggle(), tab == Tab::Shop);
    SetTab(view->GarageTabToggle(), tab == Tab::Garage);
    // Has to follow the three SetTab calls: the refresh reads the toggles, and the silent setter
    // triggers no refresh of its own.
    RefreshTabs(self);
}

// The three entry points differ only in the tab they select; the context is not used.
void ESBottomSheetSystem::ShowWindowUpgrade(ESBottomSheet& self, Entity*) { Select(self, Tab::Upgrade); }
void ESBottomSheetSystem::ShowWindowShop(ESBottomSheet& self, Entity*) { Select(self, Tab::Shop); }
void ESBottomSheetSystem::ShowWindowGarage(ESBottomSheet& self, Entity*) { Select(self, Tab::Garage); }

} // namespace Quarvel
