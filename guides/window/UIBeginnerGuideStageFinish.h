#pragma once
// The pop-up that closes a stage of the beginner guide: a title, a description with a light and a
// decoration, and a Get button that closes it. Its texts come with its template; no flow opens it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "platform/Graphics.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UIBeginnerGuideStageFinishViewComponent;

class UIBeginnerGuideStageFinish final : public Entity {
    KIV_ENTITY(UIBeginnerGuideStageFinish)
public:
    using ViewComponent = UIBeginnerGuideStageFinishViewComponent;
};

#define UIBeginnerGuideStageFinishViewComponent_ELEMENTS(X)                        \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                             \
    X(E, Platform::Image, E_LightImage, "Panel/MiddleArea/E_Light")                \
    X(E, Platform::TextLabel, E_DescText, "Panel/MiddleArea/E_Desc")               \
    X(E, Platform::Image, E_DecsImage, "Panel/MiddleArea/E_Decs")                  \
    X(E, Platform::Image, E_TitleBgImage, "Panel/E_TitleBg")                       \
    X(E, Platform::TextLabel, E_TextText, "Panel/E_TitleBg/E_Text")                \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn")
class UIBeginnerGuideStageFinishViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIBeginnerGuideStageFinishViewComponent)
    KIV_VIEW_ELEMENTS(UIBeginnerGuideStageFinishViewComponent_ELEMENTS)
};

class UIBeginnerGuideStageFinishSystem {
public:
    static UIBeginnerGuideStageFinishViewComponent* View(UIBeginnerGuideStageFinish& self) {
        return self.GetComponent<UIBeginnerGuideStageFinishViewComponent>();
    }
    // Get closes the window; it is the button's only action.
    static void RegisterUIEvent(UIBeginnerGuideStageFinish& self);
    static KivTask<> ShowWindowAsync(UIBeginnerGuideStageFinish& self, Entity* context);
    // The button sound, the short vibration, then the window hides (it stays loaded).
    static void OnClose(UIBeginnerGuideStageFinish& self);
};

class UIBeginnerGuideStageFinishEventHandler final
    : public UIWindowEventHandler<UIBeginnerGuideStageFinish, UIBeginnerGuideStageFinishViewComponent, UIWindowType::Normal,
                                  &UIBeginnerGuideStageFinishSystem::RegisterUIEvent,
                                  &UIBeginnerGuideStageFinishSystem::ShowWindowAsync> {};

} // namespace Quarvel
