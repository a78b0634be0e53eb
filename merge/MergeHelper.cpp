/*
 * Carries out the board's rules for merging, swapping, adding, removing and recycling parts, and
 * answers questions about levels and merge partners. Each operation checks its cells and parts
 * first, changes the board at once, and only then publishes or awaits the event that shows the
 * change. Cells and scenes needed after a wait are held as Ref, not as raw pointers. A merge
 * splits the first-time bookkeeping in two: the id is recorded and its reward armed before the
 * wait, and the news goes out after it.
 */
#include "merge/MergeHelper.h"

#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "merge/dormant/AutoMergeComponent.h"
#include "merge/MergeEvents.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/MergeMarks.h"
#include "merge/MergePublish.h"
#include "tables/Tables.h"

#include <algorithm>
#include <cfloat>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }


Item* HeldItem(const MergeGrid& grid) { return GridSystem::HeldItem(grid); }

// A result without a merge row of its own ends the chain early: if A makes B and B makes C, but C
// has no row, two A merge and two B do not.
bool Mergeable(const Item& item) {
    if (item.isUsing) return false;
    const DocMerge* row = T().TbMerge.GetOrDefault(item.configId);
    return row != nullptr && T().TbMerge.GetOrDefault(row->MergeItemId) != nullptr;
}

EntityScene* SceneOf(const Entity& entity) { return EntitySceneHelper::DomainScene(entity); }

} // namespace

// Two huge prices can add up to infinity. The comparison is then false and DBL_MAX is returned, so
// 1e308 + 1e308 stays a finite price. NaN takes the same branch.
double MergeHelper::Capped(double amount) { return amount <= DBL_MAX ? amount : DBL_MAX; }

// The in-use test for item1 sits in Mergeable. The same part may be passed twice, which is how
// DoUpgrade raises a single part; only the cell overload insists on two different cells.
bool MergeHelper::CanMerge(const Item* item1, const Item* item2) {
    return item1 != nullptr && item2 != nullptr && item1->configId == item2->configId && !item2->isUsing &&
           Mergeable(*item1);
}

bool MergeHelper::CanMerge(const MergeGrid& grid1, const MergeGrid& grid2) {
    return !CheckIsSame(grid1, grid2) && CanMerge(HeldItem(grid1), HeldItem(grid2));
}

// Neither source is removed here, so the caller must take them off the board once it gets true.
// Parts priced 30 and 50 give a result priced 80.
MergeHelper::ItemResult MergeHelper::Merge(Item& item1, Item& item2) {
    if (!CanMerge(&item1, &item2)) return {false, nullptr};
    const int32_t resultId = T().TbMerge.Get(item1.configId).MergeItemId;
    EntityScene* scene = SceneOf(item1);
    Item* result = scene != nullptr ? ItemFactory::CreateItem(*scene, resultId) : nullptr;
    if (result == nullptr) {
        LogPrinter::Error("MergeHelper: " + std::to_string(item1.configId) + " merges into " + std::to_string(resultId) +
                          ", which has no item row; the parts stay");
        return {false, nullptr};
    }
    result->price = Capped(item1.price + item2.price);
    return {true, Ref<Item>(*result)};
}

// The result goes into grid1, the drop cell, and grid2 ends up empty.
KivTask<bool> MergeHelper::Merge(Ref<MergeGrid> grid1, Ref<MergeGrid> grid2) {
    if (CheckIsSame(*grid1, *grid2)) co_return false;
    Item* part1 = HeldItem(*grid1);
    Item* part2 = HeldItem(*grid2);
    MergeGridComponent* board = GridSystem::Board(*grid1);
    EntityScene* scene = SceneOf(*grid1);
    if (part1 == nullptr || part2 == nullptr || board == nullptr || scene == nullptr) co_return false;
    // The new part is made before either cell is emptied, so a failure here leaves the board as it
    // was.
    auto [merged, result] = Merge(*part1, *part2);
    if (!merged) co_return false;
    // Copied while part1 still sits in its cell; the part pointers are not used after the removals
    // below.
    const int32_t mergedId = part1->configId;
    // These three are locals of the coroutine, so they hold through the wait below and end when it
    // returns.
    ScopedInUse use1(*grid1);
    ScopedInUse use2(*grid2);
    ScopedBusy busy(*board);
    Ref<EntityScene> sceneRef(*scene);
    GridSystem::RemoveItem(*grid1);
    GridSystem::RemoveItem(*grid2);
    GridSystem::AddItem(*grid1, result.get());
    // Recorded before the window plays the merge, so a quit during it keeps the new part.
    const int32_t resultId = result->configId;
    const bool armed = RecordNewItem(*sceneRef, resultId);
    KivTask<> shown = MergePublish::Awaited(*sceneRef, MergeItemEvent{grid1, grid2});
    co_await std::move(shown);
    MergePublish::ForgetDynamic(*sceneRef, MergeItemEvent{grid1, grid2});
    // Announced only after the merge has been shown; armed is false for an id that was already
    // recorded.
    if (armed) PublishNewItem(*sceneRef, resultId, mergedId);
    co_return true;
}

// A failed merge has changed nothing, so the swap starts from the original cells. A part dropped
// on its own cell does nothing, because both Merge and ExChangeItem refuse equal cells.
KivTask<> MergeHelper::OnDrop(Ref<MergeGrid> grid1, Ref<MergeGrid> grid2) {
    if (grid1->IsUsing() || grid2->IsUsing()) co_return;
    KivTask<bool> merge = Merge(grid1, grid2);
    const bool merged = co_await std::move(merge);
    // The cells are tested again because the board may have been torn down while the merge was
    // awaited.
    if (!merged && !grid1->IsDisposed() && !grid2->IsDisposed()) ExChangeItem(*grid1, *grid2);
}

// The event goes out only when Exchange reports success. Note the order: Exchange takes the drag
// cell first, the event the drop cell first.
void MergeHelper::ExChangeItem(MergeGrid& dropGrid, MergeGrid& dragGrid) {
    if (CheckIsSame(dropGrid, dragGrid) || !GridSystem::Exchange(dragGrid, dropGrid)) return;
    if (EntityScene* scene = SceneOf(dropGrid))
        MergePublish::Forget(*scene, MergeGridExchangeEvent{Ref<MergeGrid>(dropGrid), Ref<MergeGrid>(dragGrid)});
}

// On false the part has not been placed and still belongs to the caller; CreateItem disposes of it
// in that case.
KivTask<bool> MergeHelper::AddItem(Ref<MergeGrid> grid, Ref<Item> item) {
    EntityScene* scene = SceneOf(*grid);
    if (scene == nullptr || !GridSystem::IsUnlock(*grid)) co_return false;
    ScopedInUse use(*grid);
    if (!GridSystem::AddItem(*grid, item.get())) co_return false;
    Ref<EntityScene> sceneRef(*scene);
    KivTask<> shown = MergePublish::Awaited(*sceneRef, MergeGridAddItemEvent{grid});
    co_await std::move(shown);
    co_return true;
}

KivTask<> MergeHelper::RemoveItem(EntityScene& scene, int32_t gridId) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    MergeGrid* grid = board != nullptr ? MergeGridComponentSystem::Get(*board, gridId) : nullptr;
    // Thrown inside a coroutine, so it belongs to the task and does not come straight out of the
    // call.
    if (grid == nullptr) throw std::out_of_range("MergeHelper::RemoveItem: the board has no cell " + std::to_string(gridId));
    Ref<MergeGrid> gridRef(*grid);
    Ref<EntityScene> sceneRef(scene);
    GridSystem::RemoveItem(*grid);
    KivTask<> shown = MergePublish::Awaited(*sceneRef, MergeGridRemoveItemEvent{gridRef});
    co_await std::move(shown);
}

KivTask<double> MergeHelper::Recycle(EntityScene& scene, int32_t gridId) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    MergeGrid* grid = board != nullptr ? MergeGridComponentSystem::Get(*board, gridId) : nullptr;
    Item* part = grid != nullptr ? HeldItem(*grid) : nullptr;
    // A missing cell leaves part null, so grid is dereferenced only when it exists.
    if (part == nullptr || grid->IsUsing()) co_return 0.0;
    Ref<MergeGrid> gridRef(*grid);
    Ref<EntityScene> sceneRef(scene);
    // Paid with the removal, so no later step can lose the money.
    const double amount = Capped(part->price * static_cast<double>(T().TbMergeConfig.RecycleMul));
    // The amount was computed from the part's price while the part was still in its cell. With a
    // price of 200 and a RecycleMul of 0.5 it is 100.
    NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Money, amount, 0});
    KivTask<> removed = RemoveItem(*sceneRef, gridId);
    co_await std::move(removed);
    // Runs after the removal, so the recycled part no longer counts as a partner for the others.
    CheckCanMerge();
    MergePublish::Forget(*sceneRef, MergeGridRecycleItemEvent{gridRef});
    co_return amount;
}

void MergeHelper::CheckHasItem(EntityScene& scene, Item& item, int32_t preItemId) {
    if (RecordNewItem(scene, item.configId)) PublishNewItem(scene, item.configId, preItemId);
}

// False has several causes: no stats, an id already recorded, or no active reward. In the last
// case the id has still been recorded, so getting it again later does not arm the reward.
bool MergeHelper::RecordNewItem(EntityScene& scene, int32_t itemId) {
    GameStatsComponent* stats = UnitHelper::GetMyGameStats(scene);
    if (stats == nullptr || GameStatsComponentSystem::GetExist(*stats, GameStatsType::HasGotItem, itemId)) return false;
    GameStatsComponentSystem::SetExist(*stats, GameStatsType::HasGotItem, itemId);
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    auto* reward = board != nullptr ? board->GetComponent<MergeLevelRewardComponent>() : nullptr;
    if (reward == nullptr || !MergeLevelRewardComponentSystem::IsActive(*reward)) return false;
    // A non-null reward was found through board, so board is not null here.
    ArmUpGradeReward(*board, itemId);
    return true;
}

// Kept apart from RecordNewItem so that Merge can put its wait between the two. Neither publish is
// awaited.
void MergeHelper::PublishNewItem(EntityScene& scene, int32_t itemId, int32_t preItemId) {
    MergePublish::Forget(scene, NewMergeItemEvent{itemId, preItemId});
    MergePublish::ForgetDynamic(scene, NewMergeItemEvent{itemId, preItemId});
}

// Started without being awaited, so callers do not wait for the automatic merges to end.
void MergeHelper::CallAutoMerge(EntityScene& scene) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    auto* autoMerge = board != nullptr ? board->GetComponent<AutoMergeComponent>() : nullptr;
    if (autoMerge != nullptr) AutoMergeComponentSystem::AutoMerge(Ref<AutoMergeComponent>(*autoMerge)).Coroutine();
}

std::pair<bool, MergeGrid*> MergeHelper::GetEmptyGrid(const EntityScene& scene) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    if (board == nullptr) return {false, nullptr};
    return MergeGridComponentSystem::GetEmptyGrid(*board);
}

// The board must be a child of the player's Unit; the car is looked up from that parent.
const Unit* MergeHelper::GetCar(const MergeGridComponent& board) {
    const auto* player = board.GetParent<Unit>();
    const auto* spots = player != nullptr ? player->GetComponent<GarageSpotComponent>() : nullptr;
    return spots != nullptr ? GarageSpotComponentSystem::GetUnit(*spots) : nullptr;
}

int32_t MergeHelper::GetMaxEquipLevel(const MergeGridComponent& board) {
    return std::max(EquipmentHelper::GetMaxEquipLevel(GetCar(board)), 1);
}

// Starts from the fitted part and lets unlocked cells raise the level. With level 4 fitted, level
// 5 on an unlocked cell and level 6 on a locked one, the answer is 5.
int32_t MergeHelper::GetMaxItemLevel(const EntityScene& scene, EquipmentType type) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    if (board == nullptr) return 0;
    int32_t best = 0;
    const Unit* car = GetCar(*board);
    const auto* equipment = car != nullptr ? car->GetComponent<EquipmentComponent>() : nullptr;
    const EquipSlot* slot = equipment != nullptr ? EquipmentSlotComponentSystem::Get(*equipment, type) : nullptr;
    const Item* fitted = slot != nullptr ? slot->GetItem() : nullptr;
    if (const DocEquipment* row = fitted != nullptr ? ItemHelper::GetItemEquipmentDoc(fitted->configId) : nullptr)
        best = row->Level;
    for (const auto& [id, grid] : board->childDict) {
        const Item* part = HeldItem(*grid);
        if (part == nullptr || !GridSystem::IsUnlock(*grid)) continue;
        const DocEquipment* row = ItemHelper::GetItemEquipmentDoc(part->configId);
        if (row != nullptr && row->Type == type) best = std::max(best, row->Level);
    }
    return best;
}

// Cells holding 101, 101, 101 and 102 give the three cells of 101, since 102 is counted once. If
// one of only two 101 parts is in use, the count is 1 and neither cell is listed.
std::vector<int32_t> MergeHelper::FindMergeable(const MergeGridComponent& board) {
    // One pass counts the mergeable parts per id; a second keeps the cells of ids seen twice.
    std::unordered_map<int32_t, int32_t> counts;
    for (const auto& [id, grid] : board.childDict)
        if (const Item* part = HeldItem(*grid); part != nullptr && Mergeable(*part)) ++counts[part->configId];
    std::vector<int32_t> cells;
    for (const auto& [id, grid] : board.childDict) {
        const Item* part = HeldItem(*grid);
        // Only the in-use state needs testing again: ids that cannot merge never entered counts,
        // so the lookup drops them.
        if (part == nullptr || part->isUsing) continue;
        auto found = counts.find(part->configId);
        if (found != counts.end() && found->second >= 2) cells.push_back(id);
    }
    return cells;
}

} // namespace Quarvel
