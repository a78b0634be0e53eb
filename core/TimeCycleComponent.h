#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

namespace Quarvel {

// The daily and weekly cycle holder, one of the four root entities of a save. Its behaviour (the
// daily midnight cycle it owns) lives with the building blocks.
class TimeCycleComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy {
    KIV_ENTITY(TimeCycleComponent)

public:
    // The live holder: set when it wakes or is loaded, cleared by its destroy system.
    inline static TimeCycleComponent* Instance = nullptr;

    KIV_SAVED(9004, &TimeCycleComponent::componentsDB, &TimeCycleComponent::childrenDB, &TimeCycleComponent::Id)
};

} // namespace Quarvel
