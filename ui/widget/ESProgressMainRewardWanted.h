#pragma once
// The twin of ESProgress for a wanted reward; no window creates it and it writes nothing.
#include "ui/widget/ESProgress.h"

namespace Quarvel {

class ESProgressMainRewardWantedViewComponent;

class ESProgressMainRewardWanted final : public Entity {
    KIV_ENTITY(ESProgressMainRewardWanted)
public:
    using ViewComponent = ESProgressMainRewardWantedViewComponent;
};

class ESProgressMainRewardWantedViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESProgressMainRewardWantedViewComponent)
    KIV_VIEW_ELEMENTS(ESProgressViewComponent_ELEMENTS)
};

class ESProgressMainRewardWantedSystem {
public:
    KIV_WIDGET_IDLE_EVENTS(ESProgressMainRewardWanted)
};

} // namespace Quarvel
