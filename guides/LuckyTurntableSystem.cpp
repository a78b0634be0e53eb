/*
 * Runs one spin of the turntable from draw to payment in a single call. StartSpin picks a slice,
 * rejects an unusable one, then records the slice, counts the spin and pays it, and returns the
 * index and amount for the caller.
 */
#include "guides/LuckyTurntable.h"

#include "blocks/items/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "guides/TurntableComponent.h"
#include "guides/TurntableHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

const DocTurntable& LuckyTurntable::DocData() const { return ItemHelper::LoadedTables().TbTurntableReward.Get(configId); }

TurntableSpin LuckyTurntableSystem::StartSpin(TurntableComponent& turntable) {
    LuckyTurntable* wheel = TurntableComponentSystem::GetLuckyTurntable(turntable);
    if (wheel == nullptr) {
        LogPrinter::Error("LuckyTurntable: the turntable has no wheel");
        return {};
    }
    const DocTurntable& doc = wheel->DocData();
    int index = 0;
    DocTurntableRewardProbability entry;
    // The first slice is taken without a draw and index stays 0; an empty wheel goes to the draw
    // instead.
    if (turntable.dailyTimes == 0 && !doc.Rewards.empty()) {
        entry = doc.Rewards.front();
    } else {
        auto drawn = TurntableHelper::GetRandomReward(doc);
        index = drawn.first;
        entry = drawn.second;
    }
    // This test comes before any state changes, so a rejected spin leaves dailyTimes, reward and
    // rewardTotalCount as they were.
    if (index < 0 || !TurntableHelper::IsKnownType(entry.Reward.Type)) {
        LogPrinter::Error("LuckyTurntable: wheel " + std::to_string(wheel->configId) +
                          (index < 0 ? " has no slice to draw" : " drew a slice of an unknown type"));
        return {};
    }
    wheel->reward = entry;
    ++turntable.dailyTimes;
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(turntable, "LuckyTurntable.StartSpin");
    wheel->rewardTotalCount = TurntableHelper::AddReward(scene, entry, 1);
    return {index, wheel->rewardTotalCount};
}

} // namespace Quarvel
