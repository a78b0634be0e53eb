#pragma once
// The one-time rating prompt: Yes asks the platform's rating prompt, No only closes; either answer
// is remembered. Its texts and pictures come with its template; it has no other close control.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "guides/RateComponent.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UIRateViewComponent;

class UIRate final : public Entity {
    KIV_ENTITY(UIRate)
public:
    using ViewComponent = UIRateViewComponent;
};

#define UIRateViewComponent_ELEMENTS(X)                                             \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                              \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg")                 \
    X(E, Platform::Image, E_TopBgImage, "Panel/E_Bg/E_TopBg")                       \
    X(E, Platform::TextLabel, E_TitleText, "Panel/E_Bg/E_Title")                    \
    X(E, Platform::Image, E_LightImage, "Panel/E_Bg/E_Light")                       \
    X(E, Platform::Image, E_IconImage, "Panel/E_Icon")                              \
    X(E, Platform::TextLabel, E_DescText, "Panel/E_Desc")                           \
    X(E, Platform::Button, E_YesButtonButton, "Panel/Yes/E_YesButton")              \
    X(E, Platform::Image, E_YesButtonImage, "Panel/Yes/E_YesButton")                \
    X(E, Platform::TextLabel, E_YesDescText, "Panel/Yes/E_YesButton/E_YesDesc")     \
    X(E, Platform::Button, E_NoButtonButton, "Panel/No/E_NoButton")                 \
    X(E, Platform::Image, E_NoButtonImage, "Panel/No/E_NoButton")                   \
    X(E, Platform::TextLabel, E_NoDescText, "Panel/No/E_NoButton/E_NoDesc")
class UIRateViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIRateViewComponent)
    KIV_VIEW_ELEMENTS(UIRateViewComponent_ELEMENTS)
};

class UIRateSystem {
public:
    static UIRateViewComponent* View(UIRate& self) { return self.GetComponent<UIRateViewComponent>(); }
    static void RegisterUIEvent(UIRate& self);
    static KivTask<> ShowWindowAsync(UIRate& self, Entity* context);
    // Both answers set the rating flag first; only Yes asks the platform's prompt.
    static void OnYes(UIRate& self);
    static void OnNo(UIRate& self);
    static void OnClose(UIRate& self);
};

class UIRateEventHandler final
    : public UIWindowEventHandler<UIRate, UIRateViewComponent, UIWindowType::Normal, &UIRateSystem::RegisterUIEvent,
                                  &UIRateSystem::ShowWindowAsync> {};

// Opens the prompt when it is due.
class RateShowEventShowUI final : public AEvent<RateShowEvent> {
protected:
    KivTask<> Run(EntityScene& scene, RateShowEvent a) override;
};

} // namespace Quarvel
