#pragma once
// Where flying currency icons land: the icons of the currency bar's counters. Without the bar, or
// with the counter hidden, the icons land where they start.
#include "platform/Math.h"

namespace Quarvel {

class EntityScene;

class CurrencyBarFlyTarget {
public:
    // The money bar's icon.
    static Platform::Vec3 Money(EntityScene& clientScene, Platform::Vec3 fallback);
    // The fuel bar's icon.
    static Platform::Vec3 Petrol(EntityScene& clientScene, Platform::Vec3 fallback);
};

} // namespace Quarvel
