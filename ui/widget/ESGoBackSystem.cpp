/*
 * Runs the way back to the idle world and makes sure only one runs at a time. A press reaches
 * OnGoBack, which starts EnterDriftWorld and returns at once; isEntering on the entity is what
 * turns away a second press meanwhile.
 */
#include "ui/widget/ESGoBack.h"

#include "ads/window/UIInGameStore.h"
#include "cars/window/UIGarage.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIListenerHelper.h"

#include <exception>
#include <stdexcept>

namespace Quarvel {

namespace {

Ref<UIComponent> RequireWindowManager(const Entity& self) {
    UIComponent* ui = UIClickFeedback::WindowManager(self);
    if (ui == nullptr) throw std::logic_error("ESGoBack: no window manager");
    return Ref<UIComponent>(ui);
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
    // The cover is awaited before the windows are hidden, so they vanish behind it; if it throws,
    // both stay as they were.
    co_await ScreenSwitch::Cover(ui);
    UIComponentSystem::HideWindow(*ui, &UIInGameStore::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIGarage::StaticType());
}

KivTask<> ESGoBackSystem::EnterDriftWorld(Ref<ESGoBack> self) {
    if (self->isEntering) co_return;
    self->isEntering = true;
    // The failure is held back so that success and failure both pass the line that clears the
    // mark. The window manager is looked up inside the try for the same reason: its throw must not
    // leave the button refusing presses.
    std::exception_ptr failure;
    try {
        Ref<UIComponent> ui = RequireWindowManager(*self);
        // A switch that fails returns to the idle world by itself; the mark goes either way.
        KivTask<bool> switched = ScreenSwitch::Run(ui, [ui] { return ScreenSwitch::ToIdleWorld(ui); });
        co_await std::move(switched);
    } catch (...) {
        failure = std::current_exception();
    }
    self->isEntering = false;
    if (failure) std::rethrow_exception(failure);
}

} // namespace Quarvel
