// The draw and the new-part upgrade of the merge rules.
#include "merge/MergeHelper.h"

#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "cars/EquipmentHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "merge/MergeEvents.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/MergeMarks.h"
#include "merge/MergePublish.h"
#include "tables/Tables.h"

#include <algorithm>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

bool IsBaseKind(EquipmentType type) {
    const auto& kinds = T().TbItemConfig.BaseEquipmentList;
    return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

// The base parts of a level, in table order.
std::vector<int32_t> BaseParts(int32_t level) {
    std::vector<int32_t> ids;
    for (const DocEquipment& row : T().TbEquipment.DataList())
        if (row.Level == level && IsBaseKind(row.Type)) ids.push_back(row.Id);
    return ids;
}

// The level a car whose weakest base part is at m draws; 0 when no row applies.
int32_t DrawLevel(int32_t m) {
    // The last row in table order whose Level is at most m wins, so the rows must be in ascending
    // order. With rows at 1, 5 and 10, m = 7 uses row 5, and an ItemCondition of -3 gives level 4.
    // The result is held at 1 or more, which leaves 0 free to mean that no row applies.
    const DocMergeLevel* used = nullptr;
    for (const DocMergeLevel& row : T().TbMergeLevel.DataList())
        if (row.Level <= m) used = &row;
    return used != nullptr ? std::max(m + used->ItemCondition, 1) : 0;
}

} // namespace

// Picks the level from the car's weakest base part, then steps down until a level has base parts.
// If 6 is wanted and only 4 and below have parts, it draws from 4 and logs a warning.
int32_t MergeHelper::GetRandomUnlockItemId(const MergeLevelComponent& level) {
    const auto* board = level.GetParent<MergeGridComponent>();
    int32_t m = board != nullptr ? EquipmentHelper::GetMinEquipLevel(MergeHelper::GetCar(*board)) : 0;
    // A minimum of 0, as when the level has no board parent, is treated as level 1.
    if (m == 0) m = 1;
    const int32_t wanted = DrawLevel(m);
    int32_t at = wanted != 0 ? wanted : m;
    std::vector<int32_t> ids = BaseParts(at);
    while (ids.empty() && at > 1) ids = BaseParts(--at);
    if (ids.empty()) {
        LogPrinter::Error("MergeHelper: no base part to draw at level " + std::to_string(wanted != 0 ? wanted : m) +
                          " or below; nothing is drawn");
        return 0;
    }
    // Also true when no row applied: wanted is then 0 while at is at least 1.
    if (at != wanted)
        LogPrinter::Warning("MergeHelper: a car at level " + std::to_string(m) + " draws level " + std::to_string(at) +
                            (wanted == 0 ? std::string(": no draw level applies") : ", the nearest lower level with parts"));
    return ids[static_cast<size_t>(RandomGenerator::RandomNumber(0, static_cast<int32_t>(ids.size())))];
}

// The part is made first and then offered to the cell through AddItem, so this also waits until
// the window has shown it.
KivTask<MergeHelper::ItemResult> MergeHelper::CreateItem(Ref<MergeGrid> grid, int32_t itemId) {
    EntityScene* scene = EntitySceneHelper::DomainScene(*grid);
    if (scene == nullptr || !GridSystem::IsEmpty(*grid)) co_return ItemResult{false, nullptr};
    Item* made = ItemFactory::CreateItem(*scene, itemId);
    if (made == nullptr) {
        LogPrinter::Error("MergeHelper: no item row " + std::to_string(itemId) + " to create");
        co_return ItemResult{false, nullptr};
    }
    Ref<Item> item(*made);
    Ref<EntityScene> sceneRef(*scene);
    KivTask<bool> add = AddItem(grid, item);
    const bool added = co_await std::move(add);
    if (!added) {
        // No cell took the part, so it is disposed of here and does not linger in the scene.
        item->Dispose();
        co_return ItemResult{false, nullptr};
    }
    // Read before this draw's experience, so the part is worth what was paid for it.
    item->price = MergeLevelComponentSystem::GetCurrentForgingCost(*sceneRef).doubleValue;
    // Started after the price is set, because a merge adds up the prices of its parts.
    CallAutoMerge(*sceneRef);
    co_return ItemResult{true, item};
}

// The steps run in order: choose the id, create and show the part, add experience, then await the
// two events. A failure before the part is placed adds no experience and publishes no draw event.
KivTask<bool> MergeHelper::DrawItem(Ref<MergeGrid> grid) {
    MergeGridComponent* board = GridSystem::Board(*grid);
    EntityScene* scene = EntitySceneHelper::DomainScene(*grid);
    auto* level = board != nullptr ? board->GetComponent<MergeLevelComponent>() : nullptr;
    if (level == nullptr || scene == nullptr || !GridSystem::IsEmpty(*grid)) co_return false;
    ScopedBusy busy(*board);
    Ref<MergeLevelComponent> levelRef(*level);
    Ref<EntityScene> sceneRef(*scene);
    // An id set on the board replaces the random choice, and the car's level is then not
    // consulted.
    const int32_t itemId = board->exchangeDrawItemId ? *board->exchangeDrawItemId : GetRandomUnlockItemId(*level);
    if (itemId == 0) co_return false;
    KivTask<ItemResult> create = CreateItem(grid, itemId);
    auto [created, item] = co_await std::move(create);
    if (!created) co_return false;
    // The level may be gone after the wait. The part has been drawn by then, so the answer is
    // true, but experience and events are skipped.
    if (levelRef->IsDisposed()) co_return true;
    const int32_t exp = levelRef->exchangeAddExp ? *levelRef->exchangeAddExp : T().TbMergeConfig.CreatItemAddExp;
    MergeLevelComponentSystem::AddExp(*levelRef, static_cast<float>(exp));
    KivTask<> counted = MergePublish::Awaited(*sceneRef, DrawItemEvent{item});
    co_await std::move(counted);
    // This second event carries no part, unlike the one before it.
    KivTask<> noted = MergePublish::AwaitedDynamic(*sceneRef, DrawItemEvent{});
    co_await std::move(noted);
    co_return true;
}

void MergeHelper::FillUpGradeReward(MergeGridComponent& board) {
    if (auto* reward = board.GetComponent<MergeLevelRewardComponent>())
        MergeLevelRewardComponentSystem::AddReward(*reward, T().TbMergeConfig.MergeLevelAdReward);
}

void MergeHelper::ClearUpGradeReward(MergeGridComponent& board) {
    if (auto* reward = board.GetComponent<MergeLevelRewardComponent>()) MergeLevelRewardComponentSystem::ClearRewards(*reward);
}

void MergeHelper::ArmUpGradeReward(MergeGridComponent& board, int32_t itemId) {
    auto* reward = board.GetComponent<MergeLevelRewardComponent>();
    if (reward == nullptr) return;
    // Clearing before filling keeps the pending list at one set of rewards, however often new
    // parts are armed.
    ClearUpGradeReward(board);
    FillUpGradeReward(board);
    MergeLevelRewardComponentSystem::AddNewPart(*reward, itemId);
}

void MergeHelper::GetUpGradeReward(MergeGridComponent& board, int32_t itemId) {
    auto* reward = board.GetComponent<MergeLevelRewardComponent>();
    EntityScene* scene = EntitySceneHelper::DomainScene(board);
    if (reward == nullptr || scene == nullptr) return;
    // Copied before TakeNewPart changes the component, so the payment does not depend on what is
    // left there. A second call for the same part finds it already taken and pays nothing.
    const std::vector<DocReward> pending = MergeLevelRewardComponentSystem::PendingRewards(*reward, itemId);
    if (MergeLevelRewardComponentSystem::TakeNewPart(*reward, itemId)) RewardHelper::GetRewards(*scene, pending, 1);
}

// Passing the same part as both sources meets the equal-id test and doubles its price, so 80
// becomes 160. The result is made before the old part is removed, so a failed upgrade leaves the
// cell as it was. Unlike the two-cell merge, this does not wait for the window and records no
// first-time id.
bool MergeHelper::DoUpgrade(MergeGrid& grid) {
    Item* part = GridSystem::HeldItem(grid);
    if (part == nullptr) return false;
    auto [merged, result] = Merge(*part, *part);
    if (!merged) return false;
    GridSystem::RemoveItem(grid);
    GridSystem::AddItem(grid, result.get());
    if (EntityScene* scene = EntitySceneHelper::DomainScene(grid))
        MergePublish::Forget(*scene, MergeGridItemUpgradeEvent{Ref<MergeGrid>(grid)});
    return true;
}

// For a cell with a part, an empty cell and a locked cell, the first is upgraded, the second gets
// a draw, and the third passes its draw to the first empty cell on the board.
void MergeHelper::ClaimUpgrade(EntityScene& scene, const std::vector<Ref<MergeGrid>>& grids, int32_t itemId) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    if (board == nullptr) return;
    for (const Ref<MergeGrid>& grid : grids) {
        // The window chose its cells when it opened; the board may have changed since.
        const bool onBoard = grid && !grid->IsDisposed() && GridSystem::Board(*grid) == board;
        if (onBoard && GridSystem::IsUnlock(*grid) && !grid->IsUsing() && GridSystem::HeldItem(*grid) != nullptr) {
            // The result is ignored: a part that cannot merge stays as it is and no draw replaces
            // the upgrade.
            DoUpgrade(*grid);
            continue;
        }
        // A cell that is locked, in use or no longer on this board falls through to the board's
        // first empty cell. With none left, target is null and this entry gives nothing.
        MergeGrid* target = onBoard && GridSystem::IsEmpty(*grid) ? grid.get() : GetEmptyGrid(scene).second;
        if (target != nullptr) DrawItem(Ref<MergeGrid>(*target)).Coroutine();
    }
    // Not tied to the outcome of the loop: the rewards are due even if no cell could be upgraded
    // or filled, and the draws started above are not awaited.
    GetUpGradeReward(*board, itemId);
}

} // namespace Quarvel
