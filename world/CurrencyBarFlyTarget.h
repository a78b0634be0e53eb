#pragma once
// Where flying currency icons land: a named element of the currency bar, looked up by name in the
// window layers (the bar is a window of its own). Without the bar the icons land where they start.
#include "platform/Math.h"

#include <string_view>

namespace Quarvel {

class EntityScene;

class CurrencyBarFlyTarget {
public:
    // The world position of the first active object of that name under the window layers.
    static Platform::Vec3 Find(EntityScene& clientScene, std::string_view name, Platform::Vec3 fallback);
};

} // namespace Quarvel
