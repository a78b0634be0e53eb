#pragma once
// The loading screen of the start-up: shown while the current scene is built, closed once the
// currency bar is up. The template holds everything that is seen.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UILoading final : public Entity {
    KIV_ENTITY(UILoading)
};

#define UILoadingViewComponent_ELEMENTS(X)
class UILoadingViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UILoadingViewComponent)
    KIV_VIEW_ELEMENTS(UILoadingViewComponent_ELEMENTS)
};

class UILoadingSystem {
public:
    static KivTask<> ShowWindowAsync(UILoading&, Entity*) { co_return; }
};

class UILoadingEventHandler final : public UIWindowEventHandler<UILoading, UILoadingViewComponent, UIWindowType::Other> {};

} // namespace Quarvel
