#pragma once
// A chest picture with an opening step that does nothing; no window creates it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESChestViewComponent;

class ESChest final : public Entity {
    KIV_ENTITY(ESChest)
public:
    using ViewComponent = ESChestViewComponent;
};

#define ESChestViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_ChestImage, "E_Chest") \
    X(E, Platform::Image, E_ChestWhiteImage, "E_Chest/E_ChestWhite") \
    X(E, Platform::Image, E_ChestOpenImage, "E_Chest/E_ChestOpen")
class ESChestViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESChestViewComponent)
    KIV_VIEW_ELEMENTS(ESChestViewComponent_ELEMENTS)
};

class ESChestSystem {
public:
    static ESChestViewComponent* View(ESChest& self) { return self.GetComponent<ESChestViewComponent>(); }
    // Completes at once and changes nothing.
    static KivTask<> PlayAnim(ESChest&) { return ESWidgetHelper::Done(); }
    KIV_WIDGET_IDLE_EVENTS(ESChest)
};

} // namespace Quarvel
