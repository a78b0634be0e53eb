/*
 * Connects the gas window to its close button and to the ad offer inside it. The event handler
 * adds UIGetGas to the window and the view component to UIGetGas; registration and showing then
 * look these up again, so initialisation has to come first. A missing component, button or offer
 * is skipped.
 */
#include "world/UIGetGas.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "ui/UIComponent.h"

namespace Quarvel {

void UIGetGasSystem::RegisterUIEvent(UIGetGas& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The listener can outlive this call, so it captures a Ref by value instead of the reference
    // parameter, and checks for disposal before it closes.
    Ref<UIGetGas> window(self);
    if (ESCloseBtn* close = view->ESCloseBtn())
        ESCloseBtnSystem::AddListener(*close, [window] {
            if (!window->IsDisposed()) OnClose(*window);
        });
    if (ESGetGasItemAd* offer = view->ESGetGasItemAd()) ESGetGasItemAdSystem::RegisterUIEvent(*offer);
}

KivTask<> UIGetGasSystem::ShowWindowAsync(Ref<UIGetGas> self) {
    if (auto* view = View(*self))
        if (ESGetGasItemAd* offer = view->ESGetGasItemAd()) ESGetGasItemAdSystem::ShowWindow(*offer);
    co_return;
}

void UIGetGasSystem::OnClose(UIGetGas& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    // The UIComponent sits on the client scene, not on the window; without that scene or
    // component, closing does nothing.
    if (auto* windows = client != nullptr ? client->GetComponent<UIComponent>() : nullptr)
        UIComponentSystem::HideWindow(*windows, &UIGetGas::StaticType());
}

void UIGetGasEventHandler::OnInitWindowData(UIWindow& window) { window.WindowType = UIWindowType::Normal; }

KivTask<> UIGetGasEventHandler::OnInitComponentAsync(Ref<UIWindow> window) {
    window->AddComponent<UIGetGas>()->AddComponent<UIGetGasViewComponent>();
    co_return;
}

void UIGetGasEventHandler::OnRegisterUIEvent(UIWindow& window) {
    if (auto* self = window.GetComponent<UIGetGas>()) UIGetGasSystem::RegisterUIEvent(*self);
}

KivTask<> UIGetGasEventHandler::OnShowWindowAsync(Ref<UIWindow> window, Ref<Entity>) {
    if (auto* self = window->GetComponent<UIGetGas>()) co_await UIGetGasSystem::ShowWindowAsync(Ref<UIGetGas>(*self));
}

} // namespace Quarvel
