#pragma once
#include "core/KivTask.h"
#include "platform/Controls.h"

#include <functional>

namespace Quarvel {

class UIWidgetHelper {
public:
    // Replaces every click listener with one that starts the action fire-and-forget on each click
    // (a second click while the first runs starts it again).
    static void AddListenerAsync(Platform::Button& button, std::function<KivTask<>()> action);
};

} // namespace Quarvel
