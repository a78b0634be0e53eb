#pragma once
// The back button of the bottom sheet: leaves the garage windows for the idle world behind the
// transition (ScreenSwitch).
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESGoBackViewComponent;

class ESGoBack final : public Entity {
    KIV_ENTITY(ESGoBack)
public:
    using ViewComponent = ESGoBackViewComponent;
    // A way back runs; a second one is refused until it ends.
    bool isEntering = false;
};

#define ESGoBackViewComponent_ELEMENTS(X)                           \
    X(E, Platform::Button, E_GoBackButtonButton, "E_GoBackButton")  \
    X(E, Platform::TextLabel, E_TextText, "E_GoBackButton/E_Text")  \
    X(E, Platform::Image, E_GoBackIconImage, "E_GoBackIcon")        \
    X(E, Platform::Image, E_RedDotImage, "E_RedDot")
class ESGoBackViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGoBackViewComponent)
    KIV_VIEW_ELEMENTS(ESGoBackViewComponent_ELEMENTS)
};

class ESGoBackSystem {
public:
    static ESGoBackViewComponent* View(ESGoBack& self) { return self.GetComponent<ESGoBackViewComponent>(); }
    // The button's only listener becomes OnGoBack.
    static void RegisterUIEvent(ESGoBack& self);
    // A vibration and the button sound, then the way back, not awaited.
    static void OnGoBack(ESGoBack& self);
    // Shows the transition and covers, then hides the garage windows.
    static KivTask<> OnClose(Ref<ESGoBack> self);
    // Back to the idle world; refused while one runs. A failed way back still ends in the idle
    // world, uncovered, and clears the mark.
    static KivTask<> EnterDriftWorld(Ref<ESGoBack> self);
};

} // namespace Quarvel
