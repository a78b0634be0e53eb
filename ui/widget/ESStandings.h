/*
 * Binds a single text label to its node through a view component and adds no state or writing
 * methods. The system offers no View shortcut either, so code that needs the label has to get the
 * view component from the entity itself.
 */
#pragma once
// A standings text; no window creates it and nothing writes it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESStandingsViewComponent;

class ESStandings final : public Entity {
    KIV_ENTITY(ESStandings)
public:
    using ViewComponent = ESStandingsViewComponent;
};

#define ESStandingsViewComponent_ELEMENTS(X) X(E, Platform::TextLabel, E_StandingsTextText, "E_StandingsText")
class ESStandingsViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESStandingsViewComponent)
    KIV_VIEW_ELEMENTS(ESStandingsViewComponent_ELEMENTS)
};

class ESStandingsSystem {
public:
    KIV_WIDGET_IDLE_EVENTS(ESStandings)
};

} // namespace Quarvel
