/*
 * Keeps the currency bar's counters current and opens the settings window from its button. Showing
 * the bar refreshes its counters, and after that the event classes at the end find the bar through
 * the window manager and refresh only the counter concerned. Gem changes also start a delayed
 * layout pass that runs on its own. Sub-widgets are reached through the view and checked for null,
 * so a missing one is skipped while the others still refresh.
 */
#include "ui/window/UICurrencyBar.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Layout.h"
#include "platform/Node.h"
#include "ui/window/DragDropComponent.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIListenerHelper.h"
#include "ui/window/UISetting.h"

namespace Quarvel {

// The gem and fuel bars wire their own buttons, and the settings click is bound here to OnSetting.
// Without a view nothing is registered.
void UICurrencyBarSystem::RegisterUIEvent(UICurrencyBar& self) {
    UICurrencyBarViewComponent* view = self.View();
    if (view == nullptr) return;
    if (ESDiamondBar* gems = view->ESDiamondBar()) ESDiamondBarSystem::RegisterUIEvent(*gems);
    if (ESPhysicalStrengthBar* fuel = view->ESPhysicalStrengthBar()) ESPhysicalStrengthSystem::RegisterUIEvent(*fuel);
    ESSettingBtn* setting = view->ESSettingBtn();
    ESSettingBtnViewComponent* settingView = setting != nullptr ? ESSettingBtnSystem::View(*setting) : nullptr;
    Platform::Button* button = settingView != nullptr ? settingView->E_SettingButtonButton() : nullptr;
    UIListenerHelper::AddClick(button, self, &OnSetting);
}

// The counters refresh at once, but the show completes only when the fuel bar's own show does. The
// window therefore does not count as visible before that.
KivTask<> UICurrencyBarSystem::ShowWindowAsync(UICurrencyBar& self, Entity* context) {
    RefreshCounters(self);
    // The fuel bar's own show is its refresh.
    UICurrencyBarViewComponent* view = self.View();
    if (ESPhysicalStrengthBar* fuel = view != nullptr ? view->ESPhysicalStrengthBar() : nullptr)
        co_await ESPhysicalStrengthSystem::ShowWindowAsync(*fuel, context);
}

void UICurrencyBarSystem::Refresh(UICurrencyBar& self) {
    RefreshCounters(self);
    RefreshPhysicalStrength(self);
}

void UICurrencyBarSystem::RefreshCounters(UICurrencyBar& self) {
    RefreshGem(self);
    RefreshMoney(self);
    RefreshAdTicket(self);
}

void UICurrencyBarSystem::RefreshMoney(UICurrencyBar& self) {
    UICurrencyBarViewComponent* view = self.View();
    if (ESMoneyBar* money = view != nullptr ? view->ESMoneyBar() : nullptr) ESMoneyBarSystem::Refresh(*money);
}

void UICurrencyBarSystem::RefreshGem(UICurrencyBar& self) {
    UICurrencyBarViewComponent* view = self.View();
    if (ESDiamondBar* gems = view != nullptr ? view->ESDiamondBar() : nullptr) ESDiamondBarSystem::Refresh(*gems);
    // Started without being awaited, so callers go on while the layout waits. Each gem change
    // starts its own pass, and an earlier one is not cancelled.
    RefreshContentSize(Ref<UICurrencyBar>(&self)).Coroutine();
}

void UICurrencyBarSystem::RefreshPhysicalStrength(UICurrencyBar& self) {
    UICurrencyBarViewComponent* view = self.View();
    if (ESPhysicalStrengthBar* fuel = view != nullptr ? view->ESPhysicalStrengthBar() : nullptr) ESPhysicalStrengthSystem::Refresh(*fuel);
}

void UICurrencyBarSystem::RefreshAdTicket(UICurrencyBar& self) {
    UICurrencyBarViewComponent* view = self.View();
    if (ESAdTicketBar* tickets = view != nullptr ? view->ESAdTicketBar() : nullptr) ESAdTicketBarSystem::Refresh(*tickets);
}

// Both rectangles are looked up before the first wait and kept as handles, which are tested again
// after each wait.
KivTask<> UICurrencyBarSystem::RefreshContentSize(Ref<UICurrencyBar> self) {
    UICurrencyBarViewComponent* view = self->View();
    ESDiamondBar* gems = view != nullptr ? view->ESDiamondBar() : nullptr;
    ESDiamondBarViewComponent* gemView = gems != nullptr ? ESDiamondBarSystem::View(*gems) : nullptr;
    Platform::Handle<Platform::Node> gemRect = gemView != nullptr ? gemView->uiTransform : Platform::Handle<Platform::Node>();
    Platform::RectTransform* content = view != nullptr ? view->EG_Content() : nullptr;
    Platform::Handle<Platform::Node> contentRect(content != nullptr ? &content->GetNode() : nullptr);
    // The gem bar lies inside the content group, so it is rebuilt first and the group then
    // measures its new size. The waits add up: the gem bar follows after about 30 ms, the group
    // after about 60 ms. An empty gem handle still costs its wait but does not stop the group's
    // rebuild.
    co_await RefreshContentSize(self, gemRect);
    co_await RefreshContentSize(self, contentRect);
}

KivTask<> UICurrencyBarSystem::RefreshContentSize(Ref<UICurrencyBar> self, Platform::Handle<Platform::Node> rect) {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    // Without the unscaled timer it returns at once and the rebuild is skipped.
    if (timeScale == nullptr || !timeScale->UnscaleTimerComponent) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent, LayoutDelayMilliseconds);
    // The bar may have been closed meanwhile.
    if (self->IsDisposed() || !rect) co_return;
    Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect.Get());
}

// The window class itself is the key for the show, which runs detached and without a context.
void UICurrencyBarSystem::OnSetting(UICurrencyBar& self) {
    if (DragDropComponentSystem::OnDrag()) return;
    UIClickFeedback::VibrateAndSound();
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UISetting::StaticType(), nullptr).Coroutine();
}

// Null when there is no window manager or no bar, and callers then do nothing. A change missed
// that way still appears later, because ShowWindowAsync refreshes the counters.
UICurrencyBar* UICurrencyBarSystem::Find(const Entity& entity) {
    UIComponent* ui = UIClickFeedback::WindowManager(entity);
    return ui != nullptr ? UIComponentSystem::GetWindow<UICurrencyBar>(*ui) : nullptr;
}

KivTask<> MoneyRefreshEventUICurrencyBarRefresh::Run(EntityScene& scene, MoneyRefreshEvent) {
    if (UICurrencyBar* bar = UICurrencyBarSystem::Find(scene)) UICurrencyBarSystem::RefreshMoney(*bar);
    co_return;
}

void NumericWatcherCurrencyBarGemViewRefresh::Run(const NumericChange& change) {
    // The entity only leads to the bar; the changed value is not read from the event.
    if (!change.entity) return;
    if (UICurrencyBar* bar = UICurrencyBarSystem::Find(*change.entity)) UICurrencyBarSystem::RefreshGem(*bar);
}

KivTask<> PetrolChangeEventUICurrencyRefresh::Run(EntityScene& scene, PetrolChangeEvent) {
    if (UICurrencyBar* bar = UICurrencyBarSystem::Find(scene)) UICurrencyBarSystem::RefreshPhysicalStrength(*bar);
    co_return;
}

// A chapter change touches only the fuel counter, through the same refresh as a fuel change.
KivTask<> ActiveChapterComponentEventUICurrencyRefresh::Run(EntityScene& scene, ActiveChapterComponentEvent) {
    if (UICurrencyBar* bar = UICurrencyBarSystem::Find(scene)) UICurrencyBarSystem::RefreshPhysicalStrength(*bar);
    co_return;
}

} // namespace Quarvel
