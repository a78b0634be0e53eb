/*
 * Wraps a single label that is shown or hidden as a whole through the root of its view.
 */
#pragma once
// An unlocked text; no window creates it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESHasUnlockViewComponent;

class ESHasUnlock final : public Entity {
    KIV_ENTITY(ESHasUnlock)
public:
    using ViewComponent = ESHasUnlockViewComponent;
};

#define ESHasUnlockViewComponent_ELEMENTS(X) X(E, Platform::TextLabel, E_HasLockTextText, "E_HasLockText")
class ESHasUnlockViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESHasUnlockViewComponent)
    KIV_VIEW_ELEMENTS(ESHasUnlockViewComponent_ELEMENTS)
};

// No method here writes the text or reads whether anything is unlocked. The host decides when to
// call SetActive, and sets other words on the label it gets from View.
class ESHasUnlockSystem {
public:
    static ESHasUnlockViewComponent* View(ESHasUnlock& self) { return self.GetComponent<ESHasUnlockViewComponent>(); }
    static void SetActive(ESHasUnlock& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    KIV_WIDGET_IDLE_EVENTS(ESHasUnlock)
};

} // namespace Quarvel
