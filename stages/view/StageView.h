#pragma once
// One stage's views: only its sub-stages' race scenes.
#include "core/Entity.h"

namespace Quarvel {

class StageView final : public Entity {
    KIV_ENTITY(StageView)
};

class StageViewSystem {
public:
    // Gives every sub-stage of the stage its view.
    static void Load(StageView& self);
};

} // namespace Quarvel
