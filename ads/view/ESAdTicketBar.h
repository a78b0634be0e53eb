#pragma once
// The ad-ticket counter of the currency bar: shown only while the player holds a ticket, the
// count in the unit format.
#include "ads/AdTicketComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESAdTicketBarViewComponent;

class ESAdTicketBar final : public Entity {
    KIV_ENTITY(ESAdTicketBar)
public:
    using ViewComponent = ESAdTicketBarViewComponent;
};

#define ESAdTicketBarViewComponent_ELEMENTS(X)                           \
    X(E, Platform::Image, E_AdTicketIconImage, "E_AdTicketIcon")         \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_Text")
class ESAdTicketBarViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESAdTicketBarViewComponent)
    KIV_VIEW_ELEMENTS(ESAdTicketBarViewComponent_ELEMENTS)
};

class ESAdTicketBarSystem {
public:
    static ESAdTicketBarViewComponent* View(ESAdTicketBar& self) { return self.GetComponent<ESAdTicketBarViewComponent>(); }
    // Shown while a ticket is held, with the count as "12K" from 12000 on.
    static void Refresh(ESAdTicketBar& self);
};

// A ticket change refreshes the currency bar's counter once the bar exists.
class AdTicketRefreshEventUICurrencyBarRefresh final : public AEvent<AdTicketRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AdTicketRefreshEvent a) override;
};

} // namespace Quarvel
