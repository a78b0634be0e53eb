#pragma once
// One row of the player's leaderboard: a rival of TbRank or the player's own row.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocRank;

class Rank final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(Rank)

public:
    int32_t configId = 0;
    int32_t rank = 0;    // 1 is the top
    int32_t oldRank = 0; // before the last re-ranking
    int32_t score = 0;
    int32_t getRewardCount = 0;
    int32_t curAddScore = 0; // the last re-ranking's gain; not saved

    // Its TbRank row; throws the table's not-found error for an id without one.
    const DocRank& DocData() const;

    KIV_SAVED(9063, &Rank::componentsDB, &Rank::configId, &Rank::childrenDB, &Rank::Id, &Rank::rank, &Rank::oldRank,
              &Rank::score, &Rank::getRewardCount)
};

class RankSystem {
public:
    static int32_t GetPreNeedRank(const Rank& self);
    static int32_t GetCurNeedRank(const Rank& self);
    static bool CanOpenBox(const Rank& self);
    // 0 when the step length is not above 0 (the data check rejects that).
    static float GetProgress(const Rank& self);
    static float GetOldProgress(const Rank& self);
    static int32_t RewardCount(const Rank& self);
    static void ClaimReward(Rank& self);
    static bool IsPlayer(const Rank& self);
    static void RankUp(Rank& self, int32_t newRank);
    // Saturates at the int32 range.
    static void AddScore(Rank& self, int32_t value);
    // score + value, saturated at the int32 range.
    static int32_t SaturatedSum(int32_t score, int32_t value);

    class RankAwakeSystem final : public AwakeSystem<Rank, int32_t> {
    protected:
        void Awake(Rank& self, int32_t configId) override;
    };
};

} // namespace Quarvel
