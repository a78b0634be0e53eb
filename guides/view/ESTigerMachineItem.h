#pragma once
// A reel of the slot machine as the result windows bind it: its view offers the symbol strip.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/RectTransform.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESTigerMachineItemViewComponent;

class ESTigerMachineItem final : public Entity {
    KIV_ENTITY(ESTigerMachineItem)
public:
    using ViewComponent = ESTigerMachineItemViewComponent;
};

#define ESTigerMachineItemViewComponent_ELEMENTS(X) X(EG, Platform::RectTransform, EG_ReelContentGroup, "Mask/EG_ReelContent")
class ESTigerMachineItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTigerMachineItemViewComponent)
    KIV_VIEW_ELEMENTS(ESTigerMachineItemViewComponent_ELEMENTS)
};

class ESTigerMachineItemSystem {
public:
    static void RegisterUIEvent(ESTigerMachineItem&) {}
    static void ShowWindow(ESTigerMachineItem&, Entity*) {}
};

} // namespace Quarvel
