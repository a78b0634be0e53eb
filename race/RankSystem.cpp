/*
 * Holds the arithmetic of one leaderboard row: its place, its score and the reward ladder it
 * climbs. The ladder's only stored state is getRewardCount; each claim moves the start and the
 * goal of the current step up by RankUpNeedCount places, and both are worked out from the loaded
 * tables on every call.
 */
#include "race/Rank.h"

#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"

#include <algorithm>
#include <limits>

namespace Quarvel {

namespace {

const DocStageConfig& Config() { return ItemHelper::LoadedTables().TbStageConfig; }

float Progress(const Rank& self, int32_t place) {
    const int32_t step = Config().RankUpNeedCount;
    if (step <= 0) return 0.0f;
    // With FirstRank 100, a step of 10 and no claims, place 94 gives (100 - 94) / 10 = 0.6; after
    // one claim the start is 90 and the same place clamps to 0.
    const float progress = (static_cast<float>(RankSystem::GetPreNeedRank(self)) - static_cast<float>(place)) / static_cast<float>(step);
    return std::clamp(progress, 0.0f, 1.0f);
}

} // namespace

const DocRank& Rank::DocData() const { return ItemHelper::LoadedTables().TbRank.Get(configId); }

int32_t RankSystem::GetPreNeedRank(const Rank& self) {
    // The product is taken in 64 bits because a large claim count times the step could overflow
    // int32.
    const int64_t place = static_cast<int64_t>(Config().FirstRank) - static_cast<int64_t>(self.getRewardCount) * Config().RankUpNeedCount;
    return static_cast<int32_t>(std::clamp<int64_t>(place, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t RankSystem::GetCurNeedRank(const Rank& self) {
    // A goal of 0 lies above the top place 1, so once the ladder runs out CanOpenBox is false for
    // any real place.
    return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(GetPreNeedRank(self)) - Config().RankUpNeedCount));
}

bool RankSystem::CanOpenBox(const Rank& self) { return self.rank <= GetCurNeedRank(self); }

float RankSystem::GetProgress(const Rank& self) { return Progress(self, self.rank); }

float RankSystem::GetOldProgress(const Rank& self) { return Progress(self, self.oldRank); }

int32_t RankSystem::RewardCount(const Rank&) { return Config().RankUpRewardCount; }

// Does not test CanOpenBox, so the caller has to do that first.
void RankSystem::ClaimReward(Rank& self) { ++self.getRewardCount; }

bool RankSystem::IsPlayer(const Rank& self) { return self.configId == Config().PlayerRankId; }

void RankSystem::RankUp(Rank& self, int32_t newRank) {
    self.oldRank = self.rank;
    self.rank = newRank;
}

void RankSystem::AddScore(Rank& self, int32_t value) {
    // Keeps the value as passed, even when the score saturates and rises by less.
    self.curAddScore = value;
    self.score = SaturatedSum(self.score, value);
}

int32_t RankSystem::SaturatedSum(int32_t score, int32_t value) {
    const int64_t sum = static_cast<int64_t>(score) + value;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void RankSystem::RankAwakeSystem::Awake(Rank& self, int32_t configId) {
    self.configId = configId;
    // The lookup goes by configId, so the line above has to come first.
    const DocRank& row = self.DocData();
    self.rank = self.oldRank = row.Rank;
    self.score = row.Score;
    self.getRewardCount = 0;
    self.curAddScore = 0;
}

} // namespace Quarvel
