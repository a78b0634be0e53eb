#pragma once
// A drawing-order group: everything at and below its node draws as one, ordered against other
// groups by sortingOrder (higher draws later, above); inside a group, far to near as usual.
#include "platform/Component.h"

namespace Platform {

class Node;

class SortingGroup final : public Behaviour {
    PLATFORM_COMPONENT(SortingGroup, Behaviour)
public:
    int sortingOrder = 0;

    // The order of the nearest enabled group at or above the node; 0 outside any group.
    static int OrderOf(const Node& node);
};

} // namespace Platform
