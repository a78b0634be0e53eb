/*
 * Pairs a counter with a feature gate that opens once the player has obtained one of the items in
 * the gate's row. The counter is made anew on both awake and load, so its count does not survive a
 * restart, while a gate restored from the save is kept. The configured maximum that sizes the
 * counter is also the number of advert items at which IsExitItemMax reports the board as full of
 * them.
 */
#include "merge/MergeSurpriseRewardComponent.h"

#include "blocks/items/ADItemComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {
const DocMergeConfig& Config() { return ItemHelper::LoadedTables().TbMergeConfig; }
} // namespace

// Reads the statistics of the local player's unit, not of the parent board. One recorded item is
// enough, and an empty Params list never qualifies.
bool MergeSurpriseRewardComponentSystem::CanActive(const MergeSurpriseRewardComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    Unit* unit = UnitHelper::GetMyUnit(self);
    const auto* stats = unit != nullptr ? unit->GetComponent<GameStatsComponent>() : nullptr;
    if (gate == nullptr || stats == nullptr) return false;
    for (int32_t itemId : gate->DocData().Params)
        if (GameStatsComponentSystem::GetExist(*stats, GameStatsType::HasGotItem, itemId)) return true;
    return false;
}

void MergeSurpriseRewardComponentSystem::Activate(MergeSurpriseRewardComponent& self) {
    auto* gate = self.GetComponent<WrapFeatureComponent>();
    // The condition is checked here as well, so a call made too early leaves the gate as it was.
    if (gate != nullptr && CanActive(self)) WrapFeatureComponentSystem::Activate(*gate);
}

bool MergeSurpriseRewardComponentSystem::IsActive(const MergeSurpriseRewardComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && WrapFeatureComponentSystem::IsActivate(*gate);
}

bool MergeSurpriseRewardComponentSystem::Add(MergeSurpriseRewardComponent& self, int32_t v) {
    // Without a counter nothing is added and the result is false.
    return self.counter && WrapCounterSystem::AddCount(*self.counter, v);
}

bool MergeSurpriseRewardComponentSystem::IsExitItemMax(const MergeSurpriseRewardComponent& self) {
    const auto* board = self.GetParent<MergeGridComponent>();
    if (board == nullptr) return false;
    int32_t count = 0;
    // With a maximum of 3, two advert items in unlocked cells and a third in a locked cell count
    // as 2, so the result is false.
    for (const auto& [id, grid] : board->childDict)
        if (GridSystem::IsUnlock(*grid) && grid->item && grid->item->GetComponent<ADItemComponent>() != nullptr) ++count;
    return count >= Config().MergeSupriseRewardMaxCount;
}

void MergeSurpriseRewardComponentSystem::MakeCounter(MergeSurpriseRewardComponent& self) {
    // Any earlier counter goes first, so that the component holds one counter and the Ref points
    // to it.
    self.RemoveComponent<WrapCounter>();
    self.counter = Ref<WrapCounter>(*self.AddComponent<WrapCounter>(Config().MergeSupriseRewardMaxCount, true));
}

void MergeSurpriseRewardComponentSystem::MergeSurpriseRewardComponentAwakeSystem::Awake(MergeSurpriseRewardComponent& self) {
    MakeCounter(self);
    self.AddComponent<WrapFeatureComponent>(Config().MergeSupriseRewardFeatureId);
}

void MergeSurpriseRewardComponentSystem::MergeSurpriseRewardComponentDeserializeSystem::Deserialize(
    MergeSurpriseRewardComponent& self) {
    MakeCounter(self);
    // Added just when the save brought none, which preserves the state of a restored gate.
    if (self.GetComponent<WrapFeatureComponent>() == nullptr)
        self.AddComponent<WrapFeatureComponent>(Config().MergeSupriseRewardFeatureId);
}

} // namespace Quarvel
