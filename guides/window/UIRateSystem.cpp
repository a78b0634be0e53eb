/*
 * Opens the rating prompt on RateShowEvent and handles its two answers. Both store HasRate and
 * then close the window through OnClose; Yes also asks for the platform's prompt in between.
 */
#include "guides/window/UIRate.h"

#include "ads/view/AdViewComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindowClose.h"

namespace Quarvel {

namespace {

// Without game stats nothing is stored, and the answer still goes on to close the window.
void SetHasRate(const UIRate& self) {
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasRate);
}

// The handler is a template argument, so the listener captures just the window's Ref. Old
// listeners are removed first, so registering twice still gives one answer per tap.
template <void (*Answer)(UIRate&)>
void Bind(UIRate& self, Platform::Button* button) {
    if (button == nullptr) return;
    Ref<UIRate> window(self);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([window] {
        if (!window->IsDisposed()) Answer(*window);
    });
}

} // namespace

void UIRateSystem::RegisterUIEvent(UIRate& self) {
    UIRateViewComponent* view = View(self);
    if (view == nullptr) return;
    Bind<&OnYes>(self, view->E_YesButtonButton());
    Bind<&OnNo>(self, view->E_NoButtonButton());
}

// There is nothing to load or fill in, so the task returned is already complete.
KivTask<> UIRateSystem::ShowWindowAsync(UIRate&, Entity*) { return ESWidgetHelper::Done(); }

void UIRateSystem::OnYes(UIRate& self) {
    // The platform reports nothing back, so the answer is remembered before it is asked.
    SetHasRate(self);
    // Without a current AdViewComponent no prompt is asked for, but the window still closes.
    if (AdViewComponent* ads = AdViewComponentSystem::Current()) AdViewComponentSystem::ShowRate(*ads);
    OnClose(self);
}

void UIRateSystem::OnNo(UIRate& self) {
    SetHasRate(self);
    OnClose(self);
}

void UIRateSystem::OnClose(UIRate& self) { HideOwnWindow(self); }

KivTask<> RateShowEventShowUI::Run(EntityScene& scene, RateShowEvent) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    UIComponent* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    // Without a client scene or its UIComponent, the event ends with no window opened.
    if (windows == nullptr) co_return;
    co_await UIComponentSystem::ShowWindow<UIRate>(Ref<UIComponent>(*windows));
}

} // namespace Quarvel
