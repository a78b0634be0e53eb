#pragma once
// The AI drivers' waypoints of a track; a template lists them as child nodes.
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

namespace Quarvel {

class WaypointList final : public Platform::Behaviour {
    PLATFORM_COMPONENT(WaypointList, Platform::Behaviour)

public:
    std::vector<Platform::Vec3> items;

    // The children's positions when no items were set.
    void Awake() override;
};

} // namespace Quarvel
