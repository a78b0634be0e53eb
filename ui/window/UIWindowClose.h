#pragma once
// A window closing itself: its logic component asks the window manager of its client scene to
// hide it. Without a client scene or window manager nothing happens.
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

template <class Logic>
void HideOwnWindow(const Logic& self) {
    if (UIComponent* windows = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*windows, &Logic::StaticType());
}

} // namespace Quarvel
