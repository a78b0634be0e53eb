#pragma once
// The no-thanks button; every press counts toward the pacing of interstitial adverts.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESNoThanksBtnViewComponent;

class ESNoThanksBtn final : public Entity {
    KIV_ENTITY(ESNoThanksBtn)
public:
    using ViewComponent = ESNoThanksBtnViewComponent;
    const EntityType* windowId = nullptr;
};

#define ESNoThanksBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_NothanksButtonButton, "E_NothanksButton") \
    X(E, Platform::TextLabel, E_TextText, "E_NothanksButton/E_Text")
class ESNoThanksBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESNoThanksBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESNoThanksBtnViewComponent_ELEMENTS)
};

class ESNoThanksBtnSystem {
public:
    static ESNoThanksBtnViewComponent* View(ESNoThanksBtn& self) { return self.GetComponent<ESNoThanksBtnViewComponent>(); }
    static void SetActive(ESNoThanksBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    // Keeps the window type of a UIWindow context; anything else leaves it.
    static void ShowWindow(ESNoThanksBtn& self, Entity* context);
    static KivTask<> ShowWindowAsync(ESNoThanksBtn& self, Entity* context) {
        ShowWindow(self, context);
        return ESWidgetHelper::Done();
    }
    static void RegisterUIEvent(ESNoThanksBtn& self);
    // Counts one press, then hides the stored window.
    static void OnClose(ESNoThanksBtn& self);
    // Replaces the listeners: the callback runs, then one press is counted.
    static void AddListener(ESNoThanksBtn& self, ESWidgetHelper::Callback callback);
    static void CountPress();
};

} // namespace Quarvel
