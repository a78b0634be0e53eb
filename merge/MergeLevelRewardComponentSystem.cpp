/*
 * Keeps the list of new parts whose reward is unclaimed and decides what a claim pays, behind a
 * gate that opens with the forge level. AddNewPart lists a part and AddReward fills the one reward
 * list that the parts share; TakeNewPart removes a part and clears that list with the last one.
 * The reward list itself is not saved, so Deserialize builds it again from the configuration. The
 * level-up handler tries the gate at the level reached and passes the same level to the world's
 * income.
 */
#include "merge/MergeLevelRewardComponent.h"

#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

#include <algorithm>
#include <string>

namespace Quarvel {

namespace {

// The income of the world beside the board.
IdleInComeComponent* IdleInComeOf(const MergeGridComponent* board) {
    // Any link may be missing, and a null is handed down the chain, so the caller has just the
    // final result to test.
    EntityScene* scene = board != nullptr ? EntitySceneHelper::DomainScene(*board) : nullptr;
    WorldComponent* worlds = scene != nullptr ? WorldComponentSystem::Of(*scene) : nullptr;
    return worlds != nullptr ? WorldComponentSystem::GetInCome(*worlds) : nullptr;
}
const DocMergeConfig& Config() { return ItemHelper::LoadedTables().TbMergeConfig; }

// The part merged for the first time most recently by the board's player; 0 for none.
int32_t LastNewPart(const MergeLevelRewardComponent& self) {
    // Relies on the component sitting under the board and the board under its Unit; if a link or
    // the record is missing, the result is 0.
    const auto* board = self.GetParent<MergeGridComponent>();
    const auto* player = board != nullptr ? board->GetParent<Unit>() : nullptr;
    const auto* stats = player != nullptr ? player->GetComponent<GameStatsComponent>() : nullptr;
    const auto* ids = stats != nullptr ? stats->existDict.Find(static_cast<int32_t>(GameStatsType::HasGotItem)) : nullptr;
    // Overwritten on each pass, so ids stored as 4, 9, 7 give 7: the last in the set's order, not
    // the largest.
    int32_t last = 0;
    if (ids != nullptr)
        for (int32_t id : *ids) last = id;
    return last;
}

// A save from before the parts stayed listed until their claim can hold a pending reward without
// its part. Every record since the gate opened armed the reward, so the last one is its part.
void AdoptPendingReward(MergeLevelRewardComponent& self) {
    // A list that already names a part needs no adoption, and without the mark there is nothing to
    // adopt.
    if (!self.hasPendingReward || !self.newPartIds.empty()) return;
    const int32_t itemId = LastNewPart(self);
    // The mark is left set here, so Deserialize still fills the reward list, but PendingRewards
    // pays nothing until a part is listed.
    if (itemId == 0) {
        LogPrinter::Warning("MergeLevelRewardComponent: a pending new-part reward without a part recorded; it stays pending");
        return;
    }
    self.newPartIds.push_back(itemId);
    LogPrinter::Warning("MergeLevelRewardComponent: a pending new-part reward without its part gets part " +
                        std::to_string(itemId) + ", the last one recorded");
}

} // namespace

bool MergeLevelRewardComponentSystem::Activate(MergeLevelRewardComponent& self, int32_t condition) {
    auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && WrapFeatureComponentSystem::ActivateOnCondition(*gate, condition);
}

bool MergeLevelRewardComponentSystem::IsActive(const MergeLevelRewardComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && WrapFeatureComponentSystem::IsActivate(*gate);
}

void MergeLevelRewardComponentSystem::AddReward(MergeLevelRewardComponent& self, const DocReward& reward) {
    // Appends to the list shared by the parts, so an entry added here is paid by each part listed
    // at the time of its claim.
    self.rewards.push_back(reward);
    self.hasPendingReward = true;
}

void MergeLevelRewardComponentSystem::ClearRewards(MergeLevelRewardComponent& self) {
    self.rewards.clear();
    self.hasPendingReward = false;
}

void MergeLevelRewardComponentSystem::AddNewPart(MergeLevelRewardComponent& self, int32_t itemId) {
    self.newPartIds.push_back(itemId);
    // One removal is enough because one id was just added: 11, 12, 13 plus 14 leaves 12, 13, 14.
    // Duplicates are not filtered; an id added twice takes two entries.
    if (self.newPartIds.size() > MergeLevelRewardComponent::MaxNewPartIds) self.newPartIds.erase(self.newPartIds.begin());
}

// A claim has to read PendingRewards before this call, since a part that is no longer listed pays
// nothing. Just the first matching entry is removed.
bool MergeLevelRewardComponentSystem::TakeNewPart(MergeLevelRewardComponent& self, int32_t itemId) {
    auto it = std::find(self.newPartIds.begin(), self.newPartIds.end(), itemId);
    if (it == self.newPartIds.end()) return false;
    self.newPartIds.erase(it);
    if (self.newPartIds.empty()) ClearRewards(self);
    return true;
}

std::vector<DocReward> MergeLevelRewardComponentSystem::PendingRewards(const MergeLevelRewardComponent& self, int32_t itemId) {
    const bool listed = std::find(self.newPartIds.begin(), self.newPartIds.end(), itemId) != self.newPartIds.end();
    // Returns a copy, so the caller keeps its rewards even after TakeNewPart clears the list.
    return listed ? self.rewards : std::vector<DocReward>{};
}

void MergeLevelRewardComponentSystem::MergeLevelRewardComponentAwakeSystem::Awake(MergeLevelRewardComponent& self) {
    self.rewards.clear();
    self.hasPendingReward = false;
    self.newPartIds.clear();
    self.AddComponent<WrapFeatureComponent>(Config().MergeLevelRewardFeatureId);
}

void MergeLevelRewardComponentSystem::MergeLevelRewardComponentDeserializeSystem::Deserialize(
    MergeLevelRewardComponent& self) {
    while (self.newPartIds.size() > MergeLevelRewardComponent::MaxNewPartIds) self.newPartIds.erase(self.newPartIds.begin());
    AdoptPendingReward(self);
    // The pending list only ever holds the advert reward; every listed part has it to pay.
    self.rewards.clear();
    // Listed parts are enough to set the mark: a save with part 12 and no mark ends up marked,
    // with one reward in the list.
    self.hasPendingReward = self.hasPendingReward || !self.newPartIds.empty();
    if (self.hasPendingReward) self.rewards.push_back(Config().MergeLevelAdReward);
    // A gate that came back with the save is kept, so one that was already open is not replaced by
    // a new one.
    if (self.GetComponent<WrapFeatureComponent>() == nullptr)
        self.AddComponent<WrapFeatureComponent>(Config().MergeLevelRewardFeatureId);
}

KivTask<> MergeLevelUpEventFeatureActive::Run(EntityScene& scene, MergeLevelUpEvent a) {
    // An event whose component is gone counts as level 0.
    const int32_t level = a.data ? MergeLevelComponentSystem::GetCurrentLevel(*a.data) : 0;
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    auto* reward = board != nullptr ? board->GetComponent<MergeLevelRewardComponent>() : nullptr;
    if (reward != nullptr) MergeLevelRewardComponentSystem::Activate(*reward, level);
    // Passes the level reached, not a count of one: the event for level 5 hands over 5. A jump
    // over several levels gets here once per level, through AfterLevelUp.
    if (IdleInComeComponent* income = IdleInComeOf(board)) IdleInComeComponentSystem::AddLevelUpCount(*income, static_cast<float>(level));
    co_return;
}

} // namespace Quarvel
