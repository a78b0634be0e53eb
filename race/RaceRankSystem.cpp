/*
 * Builds the rank ladder from the table chain and moves two separate markers along it. currentRank
 * advances in RankUp when enough wins complete a step, while currentReward advances in GetReward
 * when a step is claimed, so claims can lag behind wins. childDict is the lookup both markers go
 * through, and it has to hold a step before that step can be started or found.
 */
#include "race/RaceRankComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "race/RaceEvents.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

} // namespace

const DocRaceRank& RaceRank::DocData() const { return T().TbRaceRank.Get(configId); }

RaceRank* RaceRankComponentSystem::Get(const RaceRankComponent& self, int32_t configId) {
    const Ref<RaceRank>* found = self.childDict.Find(configId);
    return found == nullptr ? nullptr : found->get();
}

RaceRank* RaceRankComponentSystem::GetCurrent(const RaceRankComponent& self) { return Get(self, self.currentRank); }

RaceRank* RaceRankComponentSystem::GetCurrentReward(const RaceRankComponent& self) { return Get(self, self.currentReward); }

// Counts one win for the current step and moves on only when that win completes it. On the last
// row, whose NextId is 0 or less, the marker stays put and later calls change nothing.
void RaceRankComponentSystem::RankUp(RaceRankComponent& self) {
    RaceRank* current = GetCurrent(self);
    if (current == nullptr || !RaceRankSystem::Complete(*current)) return;
    const int32_t next = current->DocData().NextId;
    if (next <= 0) return;
    self.currentRank = next;
    if (RaceRank* step = GetCurrent(self)) RaceRankSystem::SetStart(*step);
}

int32_t RaceRankComponentSystem::GetAvailableCount(const RaceRankComponent& self) {
    int32_t count = 0;
    for (const auto& [id, step] : self.childDict) count += step->isCompleted ? 1 : 0;
    return count;
}

void RaceRankComponentSystem::RaceRankComponentAwakeSystem::Awake(RaceRankComponent& self) {
    // Set before the walk, as it is both the walk's start and the id GetCurrent looks up
    // afterwards.
    self.currentRank = T().TbRaceConfig.FirstRaceRank;
    ChainWalk::Walk(T().TbRaceRank, self.currentRank, [&](const DocRaceRank& row) {
        self.childDict.insert_or_assign(row.Id, Ref<RaceRank>(*self.AddChild<RaceRank>(row.Id)));
    });
    if (RaceRank* first = GetCurrent(self)) {
        // The reward marker begins one step ahead: on a chain 1, 2, 3 currentRank is 1 and
        // currentReward is 2.
        self.currentReward = first->DocData().NextId;
        RaceRankSystem::SetStart(*first);
    }
}

void RaceRankComponentSystem::RaceRankComponentDestroySystem::Destroy(RaceRankComponent& self) { self.childDict.clear(); }

// With a Condition of 3 the first two wins return false and the third returns true. True comes
// back only once per step, which is what lets RankUp advance a single time.
bool RaceRankSystem::Complete(RaceRank& self) {
    if (self.isCompleted) return false;
    ++self.winCount;
    if (self.winCount < self.DocData().Condition) return false;
    self.isCompleted = true;
    return true;
}

// A step pays once, and being started is enough; its own completion is not asked for.
void RaceRankSystem::GetReward(RaceRank& self) {
    if (!self.isStarted || self.hasRewarded) return;
    const DocRaceRank& row = self.DocData();
    if (EntityScene* scene = EntitySceneHelper::DomainScene(self)) RewardHelper::GetRewards(*scene, row.Rewards, 1.0f);
    self.hasRewarded = true;
    // The last row has no successor, so the marker stays on it after the claim.
    if (row.NextId > 0)
        if (auto* ladder = dynamic_cast<RaceRankComponent*>(self.Parent())) ladder->currentReward = row.NextId;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (client != nullptr && EntityEventSystem::Instance() != nullptr)
        EntityEventSystem::Instance()->Publish(*client, ClaimRaceRankRewardEvent{Ref<RaceRank>(self)});
}

void RaceRankSystem::RaceRankAwakeSystem::Awake(RaceRank& self, int32_t configId) {
    self.configId = configId;
    self.isStarted = self.isCompleted = self.hasRewarded = self.playAnim = false;
    self.winCount = 0;
}

} // namespace Quarvel
