/*
 * Binds the one label that shows a time and leaves formatting and updating to the host. The widget
 * holds no time value and runs no timer, so the text stays as last written until the host writes
 * again.
 */
#pragma once
// The count-down text of the chapter map; its host writes the time into the label.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESTimeTextViewComponent;

class ESTimeText final : public Entity {
    KIV_ENTITY(ESTimeText)
public:
    using ViewComponent = ESTimeTextViewComponent;
};

#define ESTimeTextViewComponent_ELEMENTS(X) X(E, Platform::TextLabel, E_TimeTextText, "E_TimeText")
class ESTimeTextViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTimeTextViewComponent)
    KIV_VIEW_ELEMENTS(ESTimeTextViewComponent_ELEMENTS)
};

class ESTimeTextSystem {
public:
    // The host's way to the label; it can return null, so check it first.
    static ESTimeTextViewComponent* View(ESTimeText& self) { return self.GetComponent<ESTimeTextViewComponent>(); }
    KIV_WIDGET_IDLE_EVENTS(ESTimeText)
};

} // namespace Quarvel
