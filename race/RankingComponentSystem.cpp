/*
 * Builds the board's rows from the table or a save, re-ranks them after a race and picks the
 * places to show. The Rank children own the data; childDict and rankDict are lookups over them,
 * filled through Enter, and a re-ranking refills rankDict alone. Scores are added to every row
 * first, then the rows are sorted, then places are written; GetShowRanks relies on the rank and
 * oldRank this leaves behind. RankHelper offers the same operations from any entity by way of the
 * player's unit.
 */
#include "race/RankingComponent.h"

#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/LogPrinter.h"
#include "core/ObjectPool.h"
#include "core/RandomGenerator.h"
#include "tables/Tables.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// The results of TryAdd are ignored: when two rows claim the same place, the later one is found by
// configId only, until a re-ranking gives every row its own place.
void Enter(RankingComponent& self, Rank& rank) {
    self.childDict.TryAdd(rank.configId, Ref<Rank>(rank));
    self.rankDict.TryAdd(rank.rank, Ref<Rank>(rank));
}

// The rivals' gain bounds, checked before anything moves.
std::pair<int32_t, int32_t> GainBounds() {
    const std::vector<int32_t>& list = T().TbStageConfig.RandomAddScoreList;
    // The last test leaves room for the high + 1 in AddScoreAndUpdateRanks, which would overflow
    // for 2147483647.
    if (list.size() < 2 || list[0] < 0 || list[0] > list[1] || list[1] > std::numeric_limits<int32_t>::max() - 1)
        throw std::invalid_argument("TbStageConfig.RandomAddScoreList must hold a minimum and a maximum in [0, 2147483646], "
                                    "minimum first");
    return {list[0], list[1]};
}

// Places nobody holds are skipped, so a range may run past the board: 1 to 8 on a board of five
// rows adds five.
void AddPlaces(const RankingComponent& self, std::vector<Ref<Rank>>& out, int32_t from, int32_t to) {
    for (int32_t place = from; place <= to; ++place)
        if (Rank* rank = self.rankDict.Find(place)) out.emplace_back(*rank);
}

} // namespace

bool RankPlaceDict::TryAdd(int32_t place, Ref<Rank> rank) {
    if (place < 1) return false;
    const size_t at = static_cast<size_t>(place) - 1;
    // Gaps are filled with empty slots: adding place 5 to an empty dictionary makes five slots,
    // yet size() reports 1.
    if (at >= slots_.size()) slots_.resize(at + 1);
    if (slots_[at]) return false;
    slots_[at] = std::move(rank);
    ++count_;
    return true;
}

Rank* RankPlaceDict::Find(int32_t place) const {
    if (place < 1 || static_cast<size_t>(place) > slots_.size()) return nullptr;
    return slots_[static_cast<size_t>(place) - 1].get();
}

void RankPlaceDict::clear() {
    for (Ref<Rank>& slot : slots_) slot = nullptr;
    count_ = 0;
}

Rank* RankingComponentSystem::GetPlayerRank(const RankingComponent& self) {
    const Ref<Rank>* found = self.childDict.Find(T().TbStageConfig.PlayerRankId);
    return found == nullptr ? nullptr : found->get();
}

void RankingComponentSystem::AddScoreAndUpdateRanks(RankingComponent& self, int32_t playerAddScore) {
    const auto [low, high] = GainBounds();
    Rank* player = GetPlayerRank(self);
    if (player == nullptr)
        LogPrinter::Error("AddScoreAndUpdateRanks: the board has no row " + std::to_string(T().TbStageConfig.PlayerRankId) +
                          " for the player; only the rivals move");
    else RankSystem::AddScore(*player, playerAddScore);
    self.sorted.clear();
    for (auto& [id, rank] : self.childDict) {
        self.sorted.push_back(rank.get());
        // Without a player row, player is null and every row takes a random gain.
        if (rank.get() != player) RankSystem::AddScore(*rank, RandomGenerator::RandomNumber(low, high + 1));
    }
    // The configId tie-break makes the order complete, which matters because std::sort does not
    // keep equal elements in order. Scores of 50 for id 2, 70 for id 3 and 50 for id 1 give the
    // places 3, 1 and 2 to ids 2, 3 and 1... that is, id 3 first, id 1 second and id 2 third.
    std::sort(self.sorted.begin(), self.sorted.end(), [](const Rank* a, const Rank* b) {
        return a->score != b->score ? a->score > b->score : a->configId < b->configId;
    });
    // TryAdd refuses a held place, so the old ranking has to go before the new one is written.
    self.rankDict.clear();
    int32_t place = 0;
    for (Rank* rank : self.sorted) {
        // RankUp copies the current place to oldRank before overwriting it, so a second run would
        // lose where the first climb began.
        RankSystem::RankUp(*rank, ++place);
        self.rankDict.TryAdd(place, Ref<Rank>(*rank));
    }
    // Leaves no raw pointers behind for rows that may be disposed later, while the vector keeps
    // its capacity.
    self.sorted.clear();
}

void RankingComponentSystem::GetShowRanks(const RankingComponent& self, std::vector<Ref<Rank>>& out) {
    out.clear();
    // A climb can list any number of places; sized once for the whole board, a pooled list then
    // never grows again.
    out.reserve(self.rankDict.size());
    const Rank* player = GetPlayerRank(self);
    // Without a player row r is 0, which falls into the first case below and shows the top eight.
    const int32_t r = player == nullptr ? 0 : player->rank;
    const int32_t old = player == nullptr ? 0 : player->oldRank;
    const int32_t n = static_cast<int32_t>(self.rankDict.size());
    if (r <= 8) return AddPlaces(self, out, 1, 8);
    AddPlaces(self, out, 1, 3);
    // A climb of two places or more shows the whole way up: from 30 to 20 lists 1 to 3, then 18 to
    // 30. Here r is at least 9, so the second range begins at 7 or later and cannot repeat the
    // first three.
    if (r + 1 < old) return AddPlaces(self, out, r - 2, old);
    int32_t start = std::max(4, r - 2);
    int32_t end = std::min(n, r + 2);
    // Near the bottom the window of two places either side is cut short, so its start is pulled
    // back to show five: place 20 of 20 first gives 18 to 20, then 16 to 20.
    if (end - start + 1 <= 4) {
        if (start == 4) end = std::min(n, 8);
        else start = std::max(4, end - 4);
    }
    AddPlaces(self, out, start, end);
}

void RankingComponentSystem::RankingComponentAwakeSystem::Awake(RankingComponent& self) {
    // Enter reads configId and rank, so the row's awake has to have filled them by then.
    for (const DocRank& row : T().TbRank.DataList()) Enter(self, *self.AddChild<Rank>(row.Id));
}

void RankingComponentSystem::RankingComponentDeserializeSystem::Deserialize(RankingComponent& self) {
    self.childDict.clear();
    self.rankDict.clear();
    // Rows to drop are gathered first and disposed after the loop, so that Dispose cannot disturb
    // the child map while it is being walked.
    std::vector<Ref<Rank>> gone;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* rank = dynamic_cast<Rank*>(child)) {
                // A repeated configId is dropped as well; the first row met in the walk stays.
                if (T().TbRank.GetOrDefault(rank->configId) == nullptr || self.childDict.contains(rank->configId))
                    gone.emplace_back(*rank);
                else Enter(self, *rank);
            }
    for (Ref<Rank>& rank : gone) {
        LogPrinter::Warning("leaderboard row " + std::to_string(rank->configId) + " of the save is no longer in TbRank; it is dropped");
        rank->Dispose();
    }
    // Rows added to the table since the save join at their table place and score.
    for (const DocRank& row : T().TbRank.DataList())
        if (!self.childDict.contains(row.Id)) Enter(self, *self.AddChild<Rank>(row.Id));
}

void RankingComponentSystem::RankingComponentDestroySystem::Destroy(RankingComponent& self) {
    self.childDict.clear();
    self.rankDict.clear();
    self.sorted.clear();
}

RankingComponent* RankHelper::GetRankingComponent(const Entity& anyEntity) {
    Unit* unit = UnitHelper::GetMyUnit(anyEntity);
    return unit == nullptr ? nullptr : unit->GetComponent<RankingComponent>();
}

Rank* RankHelper::GetPlayerRank(const Entity& anyEntity) {
    RankingComponent* ranking = GetRankingComponent(anyEntity);
    return ranking == nullptr ? nullptr : RankingComponentSystem::GetPlayerRank(*ranking);
}

void RankHelper::AddScoreAndUpdateRanks(const Entity& anyEntity, int32_t playerAddScore) {
    RankingComponent* ranking = GetRankingComponent(anyEntity);
    // The reading helpers return null or an empty list without a board, but this one throws, so a
    // race's score cannot vanish unnoticed.
    if (ranking == nullptr) throw std::logic_error("AddScoreAndUpdateRanks: the player unit has no leaderboard");
    RankingComponentSystem::AddScoreAndUpdateRanks(*ranking, playerAddScore);
}

ListComponent<Ref<Rank>>::Handle RankHelper::GetShowRanks(const Entity& anyEntity) {
    auto list = ListComponent<Ref<Rank>>::Create();
    if (RankingComponent* ranking = GetRankingComponent(anyEntity)) RankingComponentSystem::GetShowRanks(*ranking, *list);
    return list;
}

} // namespace Quarvel
