#pragma once
// What most window handlers share: the layer, and the logic component on the window with the
// view component on it. The handler adds its own listeners and show step.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "ui/AUIEventAttribute.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowType.h"

namespace Quarvel {

template <class Logic, class View, UIWindowType Layer>
class UIWindowEventHandler : public IAUIEventHandler {
public:
    void OnInitWindowData(UIWindow& window) override { window.WindowType = Layer; }
    KivTask<> OnInitComponentAsync(Ref<UIWindow> window) override {
        window->AddComponent<Logic>()->template AddComponent<View>();
        co_return;
    }
    void OnRegisterUIEvent(UIWindow&) override {}
    KivTask<> OnShowWindowAsync(Ref<UIWindow>, Ref<Entity>) override { co_return; }
};

} // namespace Quarvel
