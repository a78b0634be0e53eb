/*
 * Takes the player from the store or garage back to the idle world behind a transition window. A
 * click starts EnterDriftWorld, which guards against a second run and hands over to EnterSteps;
 * that closes the transition, hides the old windows, shows the world and its windows, and opens
 * the transition again. The order matters, as each step is awaited before the next changes the
 * screen.
 */
#include "ui/ESGoBack.h"

#include "ads/UIInGameStore.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "cars/UIRefit.h"
#include "cars/UIGarage.h"
#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"
#include "ui/UICurrencyBar.h"
#include "ui/UIGameLoading.h"
#include "ui/UIListenerHelper.h"
#include "merge/UIMerge.h"
#include "world/UIMain.h"
#include "world/WorldView.h"

#include <exception>
#include <stdexcept>

namespace Quarvel {

namespace {

// Throws rather than returning null, so the callers can use the result without a test.
Ref<UIComponent> RequireWindowManager(const Entity& self) {
    UIComponent* ui = UIClickFeedback::WindowManager(self);
    if (ui == nullptr) throw std::logic_error("ESGoBack: no window manager");
    return Ref<UIComponent>(ui);
}

KivTask<Ref<UIGameLoading>> ShowTransition(Ref<UIComponent> ui) {
    UIWindow* window = co_await UIComponentSystem::ShowWindow<UIGameLoading>(ui);
    auto* loading = window != nullptr ? window->GetComponent<UIGameLoading>() : nullptr;
    if (loading == nullptr) throw std::logic_error("ESGoBack: the transition window has no UIGameLoading");
    co_return Ref<UIGameLoading>(loading);
}

} // namespace

void ESGoBackSystem::RegisterUIEvent(ESGoBack& self) {
    if (auto* view = View(self)) UIListenerHelper::ReplaceClick(view->E_GoBackButtonButton(), self, &OnGoBack);
}

void ESGoBackSystem::OnGoBack(ESGoBack& self) {
    UIClickFeedback::VibrateAndSound();
    EnterDriftWorld(Ref<ESGoBack>(&self)).Coroutine();
}

KivTask<> ESGoBackSystem::OnClose(Ref<ESGoBack> self) {
    Ref<UIComponent> ui = RequireWindowManager(*self);
    Ref<UIGameLoading> loading = co_await ShowTransition(ui);
    // Awaited before the hides, so the windows disappear only once the transition has finished
    // closing.
    co_await UIGameLoadingSystem::Close(loading);
    // The refit window joins these hides when it is built.
    UIComponentSystem::HideWindow(*ui, &UIInGameStore::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIGarage::StaticType());
}

KivTask<> ESGoBackSystem::EnterDriftWorld(Ref<ESGoBack> self) {
    // A second tap during the transition returns at once instead of running the steps twice.
    if (self->isEntering) co_return;
    self->isEntering = true;
    // The exception is held so that the flag is cleared on success and failure alike; otherwise
    // one failed attempt would block the button for good. It is then rethrown to the caller.
    std::exception_ptr failure;
    try {
        co_await EnterSteps(self);
    } catch (...) {
        failure = std::current_exception();
    }
    self->isEntering = false;
    if (failure) std::rethrow_exception(failure);
}

KivTask<> ESGoBackSystem::EnterSteps(Ref<ESGoBack> self) {
    co_await OnClose(self);
    UIRefitSystem::LeaveWorkShop(*self);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    // With no client scene, current scene or world view this step is skipped and the windows are
    // still shown.
    if (WorldView* world = current == nullptr ? nullptr : WorldViewSystem::GetCurrent(*current))
        co_await WorldViewSystem::Show(Ref<WorldView>(*world));
    Ref<UIComponent> ui = RequireWindowManager(*self);
    co_await UIComponentSystem::ShowWindow<UIMain>(ui);
    co_await UIComponentSystem::ShowWindow<UIMerge>(ui);
    co_await UIComponentSystem::ShowWindow<UICurrencyBar>(ui);
    // Opened last, after the main, merge and currency windows have been shown.
    Ref<UIGameLoading> loading = co_await ShowTransition(ui);
    co_await UIGameLoadingSystem::Open(loading);
}

} // namespace Quarvel
