#pragma once
// The petrol-for-advert offer. Stand-in until the store is built: the amounts are plain values
// and the cool-down is a flag with its length that no clock counts down.
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

class PetrolTradeAdItem final : public Entity {
    KIV_ENTITY(PetrolTradeAdItem)

public:
    int32_t claimedRewardTimes = 0; // claims left today
    int32_t maxTimes = 0;           // the row's MaxTimes
    int32_t originRewardValue = 0;  // the count of the row's first reward
    bool hasTimer = false;          // its cool-down runs
    int64_t restTime = 0;           // ms of the cool-down
};

// Published after a claim.
struct PetrolTradeAdItemClaimRewardEvent {};

class PetrolTradeAdItemSystem {
public:
    static bool CanClaimReward(const PetrolTradeAdItem& self) { return self.claimedRewardTimes > 0; }
    static bool HasTimer(const PetrolTradeAdItem& self) { return self.hasTimer; }
    static int32_t GetOriginRewardValue(const PetrolTradeAdItem& self) { return self.originRewardValue; }
    static int32_t GetFirstTimeRewardValue(const PetrolTradeAdItem& self) { return self.originRewardValue * 2; }
    // The doubled value while no claim was made today.
    static int32_t GetRewardValue(const PetrolTradeAdItem& self) {
        return self.claimedRewardTimes == self.maxTimes ? GetFirstTimeRewardValue(self) : GetOriginRewardValue(self);
    }
    static int64_t GetRestTime(const PetrolTradeAdItem& self) { return self.hasTimer ? self.restTime : 0; }
    // False when no claim is left today. Otherwise the amount of this moment goes to the player's
    // petrol, one claim less, and the cool-down starts (a running one grows by its length).
    static bool ClaimReward(PetrolTradeAdItem& self);
};

} // namespace Quarvel
