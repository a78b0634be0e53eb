#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

namespace Quarvel {

// The daily and weekly cycle holder, one of the four root entities of a save. Only its saved
// layout is here; its behaviour comes with the time cycles.
class TimeCycleComponent final : public Entity {
    KIV_ENTITY(TimeCycleComponent)

public:
    KIV_SAVED(9004, &TimeCycleComponent::componentsDB, &TimeCycleComponent::childrenDB, &TimeCycleComponent::Id)
};

} // namespace Quarvel
