#pragma once
// Where the result windows' currency icons land: the currency bar's money and gem icons, or where
// they start while the bar or the counter is not shown.
#include "platform/Math.h"

namespace Quarvel {

class EntityScene;

class ResultFlyTargets {
public:
    static Platform::Vec3 Money(EntityScene& clientScene, Platform::Vec3 fallback);
    static Platform::Vec3 Gem(EntityScene& clientScene, Platform::Vec3 fallback);
};

} // namespace Quarvel
