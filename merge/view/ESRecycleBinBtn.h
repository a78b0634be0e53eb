/*
 * Pairs an empty entity with a view that reaches its button, images and caption by node path;
 * behaviour comes only from the idle-event macro.
 */
#pragma once
// A salvage button with its icon; no window creates it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESRecycleBinBtnViewComponent;

class ESRecycleBinBtn final : public Entity {
    KIV_ENTITY(ESRecycleBinBtn)
public:
    using ViewComponent = ESRecycleBinBtnViewComponent;
};

// The button and its image share one path because both sit on the same node, while the icon lies
// beside that node, not under it. A node renamed in the layout needs its path changed here.
#define ESRecycleBinBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_SalvageButtonButton, "E_SalvageButton") \
    X(E, Platform::Image, E_SalvageButtonImage, "E_SalvageButton") \
    X(E, Platform::TextLabel, E_SalvageTextLabel, "E_SalvageButton/E_SalvageText") \
    X(E, Platform::Image, E_SalvageIconImage, "E_SalvageIcon")
class ESRecycleBinBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESRecycleBinBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESRecycleBinBtnViewComponent_ELEMENTS)
};

class ESRecycleBinBtnSystem {
public:
    // Null until the view component has been added.
    static ESRecycleBinBtnViewComponent* View(ESRecycleBinBtn& self) { return self.GetComponent<ESRecycleBinBtnViewComponent>(); }
    KIV_WIDGET_IDLE_EVENTS(ESRecycleBinBtn)
};

} // namespace Quarvel
