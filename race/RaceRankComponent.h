#pragma once
// The rank ladder of the race series: one RaceRank per row of the TbRaceRank chain.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocRaceRank;

class RaceRank final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(RaceRank)

public:
    int32_t configId = 0;
    bool isStarted = false;
    bool isCompleted = false;
    bool hasRewarded = false;
    int32_t winCount = 0;
    bool playAnim = false; // not saved

    // Its TbRaceRank row; throws the table's not-found error for an id without one.
    const DocRaceRank& DocData() const;

    KIV_SAVED(9052, &RaceRank::componentsDB, &RaceRank::configId, &RaceRank::childrenDB, &RaceRank::Id, &RaceRank::isStarted,
              &RaceRank::isCompleted, &RaceRank::hasRewarded, &RaceRank::winCount)
};

class RaceRankComponent final : public Entity, public IAwake<>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(RaceRankComponent)

public:
    int32_t currentRank = 0;
    int32_t preRank = 0; // saved, never used
    int32_t currentReward = 0;
    OrderedDict<int32_t, Ref<RaceRank>> childDict; // chain order; not saved

    KIV_SAVED(9051, &RaceRankComponent::componentsDB, &RaceRankComponent::currentRank, &RaceRankComponent::childrenDB,
              &RaceRankComponent::Id, &RaceRankComponent::preRank, &RaceRankComponent::currentReward)
};

class RaceRankComponentSystem {
public:
    static RaceRank* Get(const RaceRankComponent& self, int32_t configId);
    static RaceRank* GetCurrent(const RaceRankComponent& self);
    static RaceRank* GetCurrentReward(const RaceRankComponent& self);
    static void RankUp(RaceRankComponent& self);
    static int32_t GetAvailableCount(const RaceRankComponent& self);

    class RaceRankComponentAwakeSystem final : public AwakeSystem<RaceRankComponent> {
    protected:
        void Awake(RaceRankComponent& self) override;
    };
    class RaceRankComponentDestroySystem final : public DestroySystem<RaceRankComponent> {
    protected:
        void Destroy(RaceRankComponent& self) override;
    };
};

class RaceRankSystem {
public:
    static void SetStart(RaceRank& self) { self.isStarted = true; }
    // One more win; true when it completed the step.
    static bool Complete(RaceRank& self);
    static void GetReward(RaceRank& self);

    class RaceRankAwakeSystem final : public AwakeSystem<RaceRank, int32_t> {
    protected:
        void Awake(RaceRank& self, int32_t configId) override;
    };
};

} // namespace Quarvel
