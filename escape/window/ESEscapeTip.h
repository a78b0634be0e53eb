#pragma once
// The tip of a chase car off the screen: its portrait and name, its distance from the player's
// car, mirrored for a car behind, and an exclamation mark for a car close ahead.
#include "core/Entity.h"
#include "cars/Unit.h"
#include "core/WeakRef.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <string>

namespace Quarvel {


class ESEscapeTip final : public Entity {
    KIV_ENTITY(ESEscapeTip)

public:
    Platform::Handle<Platform::Node> obj;
    WeakRef<Unit> data;
};

class ESEscapeTipSystem {
public:
    // "12m" from 5 m on (whole metres, cut), "4.7m" below; into `out`, whose room is kept.
    static void DistanceText(float distance, std::string& out);
    // Only a car level with or ahead of the player's, and within the distance, is a warning.
    static bool ShowsExclamation(bool isLevelOrAhead, float distance, float showDistance);
    // The background faces the car: mirrored for one behind.
    static Platform::Vec3 Facing(bool isLevelOrAhead) { return isLevelOrAhead ? Platform::Vec3{1, 1, 1} : Platform::Vec3{-1, 1, 1}; }
};

} // namespace Quarvel
