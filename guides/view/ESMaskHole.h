#pragma once
// One hole of the guide mask: a cut-out of the dim that follows a target each frame, shown or
// not: a control of a window (same screen space) or an element of a canvas in the world, mapped
// through the world and window cameras.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/MaskHole.h"
#include "platform/Object.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESMaskHoleViewComponent;

class ESMaskHole final : public Entity, public IUpdate {
    KIV_ENTITY(ESMaskHole)
public:
    using ViewComponent = ESMaskHoleViewComponent;
    Platform::Handle<Platform::MaskHole> hole; // looked up at the mask's show
    Platform::Handle<Platform::Node> trans;    // empty: it stays where it was put
    bool isUI = true;
};

#define ESMaskHoleViewComponent_ELEMENTS(X) X(E, Platform::MaskHole, E_HoleMaskHole, "E_Hole")
class ESMaskHoleViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESMaskHoleViewComponent)
    KIV_VIEW_ELEMENTS(ESMaskHoleViewComponent_ELEMENTS)
};

class ESMaskHoleSystem {
public:
    static ESMaskHoleViewComponent* View(ESMaskHole& self) { return self.GetComponent<ESMaskHoleViewComponent>(); }
    // Takes the hole component of the widget's active objects.
    static void ShowWindow(ESMaskHole& self);
    static void SetActive(ESMaskHole& self, bool active);
    // From the next frame on the hole stands over the target.
    static void SetTarget(ESMaskHole& self, Platform::Node* target, bool isUI);
    static void Follow(ESMaskHole& self);

    class ESMaskHoleUpdateSystem final : public UpdateSystem<ESMaskHole> {
    protected:
        void Update(ESMaskHole& self) override { Follow(self); }
    };
};

} // namespace Quarvel
