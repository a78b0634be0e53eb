/*
 * Ties an entity to a view component that exposes its child nodes, with a static system class to
 * reach that view. The element table below is expanded inside the view component, so names, types
 * and node paths are written in one place.
 */
#pragma once
// A side-bar advert button without a cool-down; no window places it. Its show completes at once
// and it answers no click.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESProgressBar.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESSideBarNoCdViewComponent;

class ESSideBarNoCd final : public Entity {
    KIV_ENTITY(ESSideBarNoCd)
public:
    using ViewComponent = ESSideBarNoCdViewComponent;
};

// E_AdCountBtn has two rows because one node is reached both as a button and as an image. The
// progress bar lies below EG_CoolDownTimeInfo, so renaming that node in the template means
// changing both paths.
#define ESSideBarNoCdViewComponent_ELEMENTS(X)                                                  \
    X(E, Platform::Button, E_AdCountBtnButton, "E_AdCountBtn")                                  \
    X(E, Platform::Image, E_AdCountBtnImage, "E_AdCountBtn")                                    \
    X(E, Platform::TextLabel, E_TextText, "E_AdCountBtn/E_Text")                                \
    X(E, Platform::Image, E_IconImage, "E_AdCountBtn/E_Icon")                                   \
    X(EG, Platform::RectTransform, EG_CoolDownTimeInfo, "EG_CoolDownTimeInfo")                  \
    X(ES, ::Quarvel::ESProgressBar, ESCoolDownProgressBar, "EG_CoolDownTimeInfo/ES_CoolDownProgressBar") \
    X(E, Platform::Image, E_AdIconImage, "E_AdIcon")
class ESSideBarNoCdViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSideBarNoCdViewComponent)
    KIV_VIEW_ELEMENTS(ESSideBarNoCdViewComponent_ELEMENTS)
};

class ESSideBarNoCdSystem {
public:
    // Looks the component up on each call, so no pointer to it is kept here.
    static ESSideBarNoCdViewComponent* View(ESSideBarNoCd& self) { return self.GetComponent<ESSideBarNoCdViewComponent>(); }
    static KivTask<> ShowWindowAsync(ESSideBarNoCd&, Entity*) { co_return; }
};

} // namespace Quarvel
