#pragma once
// What the window handlers share: the layer, the logic component on the window with the view
// component on it, and the steps of the window's system (listeners, show, hide), each run only
// while the window carries its logic component. A step left null does nothing; a handler whose
// step differs from its system's overrides it.
//
//     class UIGetGasEventHandler final
//         : public UIWindowEventHandler<UIGetGas, UIGetGasViewComponent, UIWindowType::Normal,
//                                       &UIGetGasSystem::RegisterUIEvent, &UIGetGasSystem::ShowWindowAsync> {};
#include "core/KivTask.h"
#include "core/Ref.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIWindow.h"
#include "ui/window/UIWindowType.h"

#include <type_traits>
#include <utility>

namespace Quarvel {

// The show step in each form the windows' systems write it: the logic by reference or by Ref,
// with the context entity, its Ref, or none.
template <class Logic>
KivTask<> RunWindowShowStep(KivTask<> (*show)(Logic&, Entity*), Logic& self, const Ref<Entity>& context) {
    return show(self, context.get());
}
template <class Logic>
KivTask<> RunWindowShowStep(KivTask<> (*show)(Ref<Logic>, Entity*), Logic& self, const Ref<Entity>& context) {
    return show(Ref<Logic>(self), context.get());
}
template <class Logic>
KivTask<> RunWindowShowStep(KivTask<> (*show)(Ref<Logic>, Ref<Entity>), Logic& self, const Ref<Entity>& context) {
    return show(Ref<Logic>(self), context);
}
template <class Logic>
KivTask<> RunWindowShowStep(KivTask<> (*show)(Ref<Logic>), Logic& self, const Ref<Entity>&) {
    return show(Ref<Logic>(self));
}

template <class Logic, class View, UIWindowType Layer, auto Register = nullptr, auto Show = nullptr, auto Hide = nullptr>
class UIWindowEventHandler : public IAUIEventHandler {
public:
    void OnInitWindowData(UIWindow& window) override { window.WindowType = Layer; }
    KivTask<> OnInitComponentAsync(Ref<UIWindow> window) override {
        window->AddComponent<Logic>()->template AddComponent<View>();
        co_return;
    }
    void OnRegisterUIEvent([[maybe_unused]] UIWindow& window) override {
        if constexpr (!std::is_null_pointer_v<decltype(Register)>)
            if (Logic* self = window.GetComponent<Logic>()) Register(*self);
    }
    KivTask<> OnShowWindowAsync([[maybe_unused]] Ref<UIWindow> window, [[maybe_unused]] Ref<Entity> context) override {
        if constexpr (!std::is_null_pointer_v<decltype(Show)>) {
            if (Logic* self = window->GetComponent<Logic>()) {
                KivTask<> shown = RunWindowShowStep(Show, *self, context);
                co_await std::move(shown);
            }
        }
        co_return;
    }
    void OnHideWindow([[maybe_unused]] UIWindow& window) override {
        if constexpr (!std::is_null_pointer_v<decltype(Hide)>)
            if (Logic* self = window.GetComponent<Logic>()) Hide(*self);
    }
};

} // namespace Quarvel
