#pragma once
// The turning of a map's scenery. Stand-in until the map is built: it finds nothing to turn and
// its speed is 0.
#include "core/Entity.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class LoopMapView final : public Entity {
    KIV_ENTITY(LoopMapView)

public:
    bool start = false;
    Platform::Node* root = nullptr; // the turning root, once found
};

class LoopMapViewSystem {
public:
    static void Load(LoopMapView& self, Platform::Node* mapObject);
    static float GetLoopSpeed(const LoopMapView& self);
};

} // namespace Quarvel
