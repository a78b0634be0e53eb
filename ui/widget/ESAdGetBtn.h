/*
 * Splits the button into an entity, a view component that gives access to its child elements, and
 * a system of static methods that work on both. The methods reach the elements through View and
 * have to allow for a null result. The label is written when SetActive or SetText is called and
 * does not follow the tickets by itself.
 */
#pragma once
// The watch-an-advert button. Its label tells when a held ad ticket is spent instead.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESAdGetBtnViewComponent;

class ESAdGetBtn final : public Entity {
    KIV_ENTITY(ESAdGetBtn)
public:
    using ViewComponent = ESAdGetBtnViewComponent;
};

// Each row gives the kind, the type, the accessor name and the node path, so a node renamed in the
// template has to be renamed here too.
#define ESAdGetBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_AdGetButtonButton, "E_AdGetButton") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow") \
    X(E, Platform::Image, E_MultipleBgImage, "E_MultipleBg") \
    X(E, Platform::TextLabel, E_x3TextText, "E_MultipleBg/E_x3Text")
class ESAdGetBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESAdGetBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESAdGetBtnViewComponent_ELEMENTS)
};

class ESAdGetBtnSystem {
public:
    static ESAdGetBtnViewComponent* View(ESAdGetBtn& self) { return self.GetComponent<ESAdGetBtnViewComponent>(); }
    static void AddListener(ESAdGetBtn& self, ESWidgetHelper::Callback callback) {
        // Without a view component the callback is discarded, so listeners have to be added once
        // the view exists.
        if (auto* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_AdGetButtonButton(), std::move(callback));
    }
    // Shows or hides the root, then rewrites the label by the ticket state.
    static void SetActive(ESAdGetBtn& self, bool active);
    static void SetText(ESAdGetBtn& self, const std::string& text);
    // The sprite tag draws an icon inside the text, and the -1 after it shows the cost of one
    // ticket.
    static constexpr const char* TicketText = "<sprite name=\"T_广告票\"> -1";
    static void ShowWindow(ESAdGetBtn&, Entity*) {}
    KIV_WIDGET_IDLE_EVENTS(ESAdGetBtn)
};

} // namespace Quarvel
