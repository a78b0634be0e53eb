#pragma once
// The ad-ticket counter of the currency bar. Stand-in until the tickets are shown: the counter
// stays hidden.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESAdTicketBarViewComponent;

class ESAdTicketBar final : public Entity {
    KIV_ENTITY(ESAdTicketBar)
public:
    using ViewComponent = ESAdTicketBarViewComponent;
};

#define ESAdTicketBarViewComponent_ELEMENTS(X)
class ESAdTicketBarViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESAdTicketBarViewComponent)
    KIV_VIEW_ELEMENTS(ESAdTicketBarViewComponent_ELEMENTS)
};

class ESAdTicketBarSystem {
public:
    static ESAdTicketBarViewComponent* View(ESAdTicketBar& self) { return self.GetComponent<ESAdTicketBarViewComponent>(); }
    // Stand-in: no ticket is shown, so the counter hides.
    static void Refresh(ESAdTicketBar& self) { ESWidgetHelper::SetRootActive(View(self), false); }
};

} // namespace Quarvel
