#pragma once
// The chase entry's view on the chapter map. It shows nothing yet: the chase scene comes with
// the chase simulation.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class CityEscapeComponentView final : public Entity {
    KIV_ENTITY(CityEscapeComponentView)
};

class CityEscapeComponentViewSystem {
public:
    // Shows the chase entry under the map object; nothing for now.
    static KivTask<> Show(Ref<CityEscapeComponentView> self, Platform::Node* parent);
};

} // namespace Quarvel
