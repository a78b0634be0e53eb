#pragma once
// Published after a window was shown or hidden, on the event bus and then on the dynamic bus.
#include "core/Ref.h"
#include "ui/window/UIWindow.h"

namespace Quarvel {

struct ShowWindowEvent {
    Ref<UIWindow> data;
};

struct HideWindowEvent {
    Ref<UIWindow> data;
};

} // namespace Quarvel
