#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

namespace Quarvel {

// The simulated leaderboard of the player unit; its ranks come with the race.
class RankingComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(RankingComponent)

public:
    KIV_SAVED(9062, &RankingComponent::componentsDB, &RankingComponent::childrenDB, &RankingComponent::Id)
};

} // namespace Quarvel
