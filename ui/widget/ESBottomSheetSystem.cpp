/*
 * Switches between the refit, store and garage windows and keeps the three tabs in line with them.
 * RegisterUIEvent connects the tabs to the toggle handlers; the handler of a tab that is turned on
 * hides the other two windows and opens its own. In the other direction, the ShowWindow methods
 * mark the tab of a window that is already being shown, through Select. Both ways end in
 * RefreshTabs, which asks IsTabOpen about each tab and hands the answer to its widget.
 */
#include "ui/widget/ESBottomSheet.h"

#include "ads/InGameStoreComponent.h"
#include "ads/window/UIInGameStore.h"
#include "cars/GarageSpotComponent.h"
#include "cars/window/UIGarage.h"
#include "cars/window/UIRefit.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/WorkShopComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "ui/RichTextHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

namespace {

void AddTabListener(ESBottomTab* tab, ESBottomSheet& self, void (*action)(ESBottomSheet&, bool)) {
    if (tab == nullptr) return;
    // The listener may outlive the sheet, so it holds a Ref and also checks for disposal before it
    // calls the handler.
    ESBottomTabSystem::AddListener(*tab, [ref = Ref<ESBottomSheet>(&self), action](bool on) {
        if (ref && !ref->IsDisposed()) action(*ref, on);
    });
}

// Gives null when there is no player unit or the unit has no such component; the callers take that
// as a closed garage or as no level to show.
GarageSpotComponent* GarageSpots(const Entity& self) {
    Unit* player = UnitHelper::GetMyUnit(self);
    return player != nullptr ? player->GetComponent<GarageSpotComponent>() : nullptr;
}

void HideGarage(ESBottomSheet& self) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UIGarage::StaticType());
}

void ShowGarage(ESBottomSheet& self) {
    // The coroutine is started and not awaited, so the caller goes on before the window has
    // finished opening. It gets a Ref because it can outlast this call.
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UIGarage::StaticType(), nullptr).Coroutine();
}

} // namespace

void ESBottomSheetSystem::RegisterUIEvent(ESBottomSheet& self) {
    ESBottomSheetViewComponent* view = View(self);
    if (view == nullptr) return;
    if (ESGoBack* back = view->ESGoBack()) ESGoBackSystem::RegisterUIEvent(*back);
    AddTabListener(view->ESBottomTabUpgrade(), self, &OnUpgradeToggle);
    AddTabListener(view->ESBottomTabShop(), self, &OnShopToggle);
    AddTabListener(view->ESBottomTabGarage(), self, &OnGarageToggle);
}

// The refit and garage windows are opened and hidden by their tabs.
void ESBottomSheetSystem::OnUpgradeToggle(ESBottomSheet& self, bool on) {
    // A tab going off is ignored, because the tab going on does the hiding and opening for the
    // whole sheet.
    if (!on) return;
    UIClickFeedback::VibrateAndSound();
    CloseUIInGameStore(self);
    UIRefitSystem::Open(self);
    HideGarage(self);
    // The selection has changed, and with it which tab can be clicked. This does not depend on the
    // window having finished opening, since the locks come from the gates.
    RefreshTabs(self);
}

void ESBottomSheetSystem::OnShopToggle(ESBottomSheet& self, bool on) {
    if (!on) return;
    // Feedback comes after the check, so turning a tab off gives none; Select gives none either,
    // as it sets the toggles without notifying.
    UIClickFeedback::VibrateAndSound();
    UIRefitSystem::Hide(self);
    HideGarage(self);
    OpenUIInGameStore(self);
    RefreshTabs(self);
}

void ESBottomSheetSystem::OnGarageToggle(ESBottomSheet& self, bool on) {
    if (!on) return;
    UIClickFeedback::VibrateAndSound();
    CloseUIInGameStore(self);
    UIRefitSystem::Hide(self);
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

bool ESBottomSheetSystem::IsTabOpen(ESBottomSheet& self, Tab tab) {
    // The three gates live in different places: the garage's on the player's unit, the upgrade's
    // with the current scene and the shop's on the client scene. The upgrade tab is therefore
    // closed while there is no current scene.
    if (tab == Tab::Garage) {
        GarageSpotComponent* spots = GarageSpots(self);
        return spots != nullptr && GarageSpotComponentSystem::IsActivate(*spots);
    }
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (tab == Tab::Upgrade) {
        EntityScene* current = client != nullptr ? CurrentScenesComponentSystem::CurrentScene(*client) : nullptr;
        auto* shops = current != nullptr ? WorkShopComponentSystem::Of(*current) : nullptr;
        return shops != nullptr && WorkShopComponentSystem::IsActivate(*shops);
    }
    if (tab != Tab::Shop) return false;
    auto* store = client != nullptr ? client->GetComponent<InGameStoreComponent>() : nullptr;
    return store != nullptr && InGameStoreComponentSystem::IsActivate(*store);
}

ESBottomTab* ESBottomSheetSystem::GetTab(ESBottomSheet& self, Tab tab) {
    ESBottomSheetViewComponent* view = View(self);
    if (view == nullptr) return nullptr;
    switch (tab) {
    case Tab::Upgrade: return view->ESBottomTabUpgrade();
    case Tab::Shop: return view->ESBottomTabShop();
    case Tab::Garage: return view->ESBottomTabGarage();
    }
    return nullptr;
}

void ESBottomSheetSystem::RefreshTab(ESBottomSheet& self, Tab tab) {
    ESBottomTab* widget = GetTab(self, tab);
    if (widget == nullptr) return;
    const bool open = IsTabOpen(self, tab);
    // The lock is the inverse of the gate: a closed gate shows the lock and passes false to
    // Refresh.
    ESBottomTabSystem::SetLockActive(*widget, !open);
    ESBottomTabSystem::Refresh(*widget, open);
}

void ESBottomSheetSystem::RefreshTabs(ESBottomSheet& self) {
    for (Tab tab : {Tab::Upgrade, Tab::Shop, Tab::Garage}) RefreshTab(self, tab);
    ESBottomTab* garage = GetTab(self, Tab::Garage);
    ESBottomTabViewComponent* view = garage != nullptr ? ESBottomTabSystem::View(*garage) : nullptr;
    GarageSpotComponent* spots = GarageSpots(self);
    // Only the garage tab has a level in its lock text, so the rest is skipped when its component
    // or view is missing.
    if (spots == nullptr || view == nullptr) return;
    Platform::TextLabel* label = view->E_LockTextText();
    const int32_t level = GarageSpotComponentSystem::GetUnlockLevel(*spots);
    // shownLockLabel starts as null, so the first label found gets its text, and a second refresh
    // at the same level stops here. A missing label leaves the stored values alone, so one that
    // appears later is still written. The stored pointer is only compared, never read through.
    if (label == nullptr || (label == self.shownLockLabel && level == self.shownLockLevel)) return;
    self.shownLockLabel = label;
    self.shownLockLevel = level;
    RichTextHelper::SetTextL10N(label, "改装界面/等级条件", {std::to_string(level)});
}

void ESBottomSheetSystem::Select(ESBottomSheet& self, Tab tab) {
    // Silently: the host is being shown already, so its tab's handler must not open it again.
    for (Tab each : {Tab::Upgrade, Tab::Shop, Tab::Garage}) {
        ESBottomTab* widget = GetTab(self, each);
        ESBottomTabViewComponent* view = widget != nullptr ? ESBottomTabSystem::View(*widget) : nullptr;
        // The comparison turns one tab on and the others off; a tab without a widget, view or
        // toggle is passed over.
        if (Platform::Toggle* toggle = view != nullptr ? view->RootToggle() : nullptr) toggle->SetIsOnWithoutNotify(each == tab);
    }
    // This has to follow the toggles, because the look of a tab depends on whether it is selected.
    RefreshTabs(self);
}

void ESBottomSheetSystem::ShowWindowUpgrade(ESBottomSheet& self, Entity*) { Select(self, Tab::Upgrade); }
void ESBottomSheetSystem::ShowWindowShop(ESBottomSheet& self, Entity*) { Select(self, Tab::Shop); }
void ESBottomSheetSystem::ShowWindowGarage(ESBottomSheet& self, Entity*) { Select(self, Tab::Garage); }

} // namespace Quarvel
