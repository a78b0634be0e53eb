#pragma once
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "escape/BaseCar.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <memory>

namespace Quarvel {

// The chase view of the player's car unit.
class UnitEscapeView final : public Entity {
    KIV_ENTITY(UnitEscapeView)

public:
    std::unique_ptr<BaseCar> car; // may be absent
    Platform::Handle<Platform::Node> templateTransform; // none until loaded
};

class UnitEscapeViewSystem {
public:
    // Stand-in until the chase view is built: nothing is loaded.
    static KivTask<> Load(Ref<UnitEscapeView>, Platform::Node*) { co_return; }
};

} // namespace Quarvel
