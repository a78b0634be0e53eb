#pragma once
// The notice that the merge board is full and nothing is left to unlock. Its close button hides
// it silently.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UINoSpace final : public Entity {
    KIV_ENTITY(UINoSpace)
};

#define UINoSpaceViewComponent_ELEMENTS(X)                                              \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn")                      \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                                 \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg")                    \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::TextLabel, E_TextLabel, "Panel/E_Text")                             \
    X(E, Platform::Image, E_TipsImage, "Panel/E_Tips")
class UINoSpaceViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UINoSpaceViewComponent)
    KIV_VIEW_ELEMENTS(UINoSpaceViewComponent_ELEMENTS)
};

class UINoSpaceSystem {
public:
    static UINoSpaceViewComponent* View(UINoSpace& self) { return self.GetComponent<UINoSpaceViewComponent>(); }
    static void RegisterUIEvent(UINoSpace& self);
    // No sound, no vibration: the close button's own handler is not registered.
    static void OnClose(UINoSpace& self);
};

class UINoSpaceEventHandler final
    : public UIWindowEventHandler<UINoSpace, UINoSpaceViewComponent, UIWindowType::Normal, &UINoSpaceSystem::RegisterUIEvent> {};

} // namespace Quarvel
