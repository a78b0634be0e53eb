#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

namespace Quarvel {

// The player unit's beginner guides; their steps come with the guides, so none runs yet.
class BeginnerGuideComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(BeginnerGuideComponent)

public:
    KIV_SAVED(9031, &BeginnerGuideComponent::componentsDB, &BeginnerGuideComponent::childrenDB,
              &BeginnerGuideComponent::Id)
};

class BeginnerGuideComponentSystem {
public:
    // Stand-in: no guide step runs, so nothing overrides the board's draws.
    static bool IsRunning(const BeginnerGuideComponent&) { return false; }
};

} // namespace Quarvel
