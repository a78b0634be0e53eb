#pragma once
// The simulated leaderboard of the player unit: one Rank per TbRank row.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/ListComponent.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "race/Rank.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class EntityScene;

// Ranks by place. Places are dense from 1 after a re-ranking, so the slots are a vector that is
// refilled in place: a re-ranking allocates nothing once the board has been ranked.
class RankPlaceDict {
public:
    // False for a place below 1 or one already held.
    bool TryAdd(int32_t place, Ref<Rank> rank);
    Rank* Find(int32_t place) const;
    bool contains(int32_t place) const { return Find(place) != nullptr; }
    size_t size() const { return count_; }
    void clear();

private:
    std::vector<Ref<Rank>> slots_; // slot i holds place i + 1
    size_t count_ = 0;
};

class RankingComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(RankingComponent)

public:
    OrderedDict<int32_t, Ref<Rank>> childDict; // by configId; not saved
    RankPlaceDict rankDict;                    // by place; not saved
    std::vector<Rank*> sorted;                 // the re-ranking's work list; not saved

    KIV_SAVED(9062, &RankingComponent::componentsDB, &RankingComponent::childrenDB, &RankingComponent::Id)
};

class RankingComponentSystem {
public:
    static Rank* GetPlayerRank(const RankingComponent& self);
    // Steps 1 to 4 of a race's re-ranking on this board; a board without the player's row moves
    // the rivals only and logs.
    static void AddScoreAndUpdateRanks(RankingComponent& self, int32_t playerAddScore);
    // The places the leaderboard window shows, in order, into `out` (cleared first).
    static void GetShowRanks(const RankingComponent& self, std::vector<Ref<Rank>>& out);

    class RankingComponentAwakeSystem final : public AwakeSystem<RankingComponent> {
    protected:
        void Awake(RankingComponent& self) override;
    };
    // Rebuilt against the table as it is now: rows gone are dropped, rows added join at their
    // table place and score.
    class RankingComponentDeserializeSystem final : public DeserializeSystem<RankingComponent> {
    protected:
        void Deserialize(RankingComponent& self) override;
    };
    class RankingComponentDestroySystem final : public DestroySystem<RankingComponent> {
    protected:
        void Destroy(RankingComponent& self) override;
    };
};

class RankHelper {
public:
    static RankingComponent* GetRankingComponent(const Entity& anyEntity);
    static Rank* GetPlayerRank(const Entity& anyEntity);
    static void AddScoreAndUpdateRanks(const Entity& anyEntity, int32_t playerAddScore);
    // A pooled list; empty without a board.
    static ListComponent<Ref<Rank>>::Handle GetShowRanks(const Entity& anyEntity);
};

} // namespace Quarvel
