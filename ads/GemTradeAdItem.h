#pragma once
// The gems-for-advert offer. Stand-in until the store is built: claims left and the cool-down
// are plain values.
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

class GemTradeAdItem final : public Entity {
    KIV_ENTITY(GemTradeAdItem)

public:
    int32_t claimedRewardTimes = 0; // claims left today
    bool hasTimer = false;          // its cool-down runs
};

class GemTradeAdItemSystem {
public:
    static bool CanClaimReward(const GemTradeAdItem& self) { return self.claimedRewardTimes > 0; }
    static bool HasTimer(const GemTradeAdItem& self) { return self.hasTimer; }
};

} // namespace Quarvel
