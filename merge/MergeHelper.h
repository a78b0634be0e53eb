#pragma once
// The rules of the merge board: merging, swapping, drawing, removing and recycling parts, the
// first-time bookkeeping of merged ids and the new-part upgrade. The asynchronous operations await
// the board's events, so they end after the window has shown the change; with no handler they
// complete at once. A cell or part kept across a wait is checked again afterwards.
#include "blocks/items/Item.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "merge/MergeGrid.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quarvel {

class Unit;

class EntityScene;
class MergeGridComponent;
class MergeLevelComponent;

class MergeHelper {
public:
    using ItemResult = std::pair<bool, Ref<Item>>;

    // Both parts exist, share an id, neither is in use, and the id and its result have merge rows.
    static bool CanMerge(const Item* item1, const Item* item2);
    // Different cells whose parts pass the part test.
    static bool CanMerge(const MergeGrid& grid1, const MergeGrid& grid2);
    static bool CheckIsSame(const MergeGrid& grid1, const MergeGrid& grid2) { return &grid1 == &grid2; }
    // A new part of the result, a child of the first part's scene, priced at both prices (capped).
    // The sources stay as they are. Fails, logged, for a result without an item row.
    static ItemResult Merge(Item& item1, Item& item2);
    // Merges the dragged cell's part into the drop cell; false, with nothing changed, when the
    // parts do not merge.
    static KivTask<bool> Merge(Ref<MergeGrid> grid1, Ref<MergeGrid> grid2);
    // A merge, else a swap; nothing while either cell is in use.
    static KivTask<> OnDrop(Ref<MergeGrid> grid1, Ref<MergeGrid> grid2);
    static void ExChangeItem(MergeGrid& dropGrid, MergeGrid& dragGrid);

    // Makes a part in an empty cell, priced at the draw cost; refuses any other cell.
    static KivTask<ItemResult> CreateItem(Ref<MergeGrid> grid, int32_t itemId);
    // Puts a part into an unlocked cell and awaits the window.
    static KivTask<bool> AddItem(Ref<MergeGrid> grid, Ref<Item> item);
    // The draw into an empty cell: a part, draw experience and the draw events; true when it drew.
    static KivTask<bool> DrawItem(Ref<MergeGrid> grid);
    // The id a draw creates; 0 when the tables offer no part to draw.
    static int32_t GetRandomUnlockItemId(const MergeLevelComponent& level);

    // The player board's cell of that id; a missing cell fails the task.
    static KivTask<> RemoveItem(EntityScene& scene, int32_t gridId);
    // Pays the part's price x RecycleMul at once and removes it; the amount, 0 for a cell in use,
    // empty or not on the board.
    static KivTask<double> Recycle(EntityScene& scene, int32_t gridId);
    // Records an id merged for the first time and arms the new-part reward.
    static void CheckHasItem(EntityScene& scene, Item& item, int32_t preItemId);
    static void CallAutoMerge(EntityScene& scene);
    static std::pair<bool, MergeGrid*> GetEmptyGrid(const EntityScene& scene);

    // The car on the garage spots of the board's player; null without one.
    static const Unit* GetCar(const MergeGridComponent& board);
    // The highest part level in the car's base slots, at least 1.
    static int32_t GetMaxEquipLevel(const MergeGridComponent& board);
    // The highest level of that part type on unlocked cells and in the car's slot; 0 for none.
    static int32_t GetMaxItemLevel(const EntityScene& scene, EquipmentType type);

    // The cells whose part has a merge partner on the board, in board order.
    static std::vector<int32_t> FindMergeable(const MergeGridComponent& board);

    // The cells whose part wobbles: it has a merge partner on the board. Kept for the whole run.
    inline static std::unordered_set<int32_t> canMergeSet;
    // Rebuilds the set and switches the wobble of the merge window's item widgets; only clears
    // the set before the window has built its widgets.
    static void CheckCanMerge();
    // A delayed pass due at `due` on the unscaled clock: passes that fall due in one frame run once.
    static void CheckCanMergeDue(int64_t due);
    static void ResetCanMergeSet();

    static void FillUpGradeReward(MergeGridComponent& board);
    static void ClearUpGradeReward(MergeGridComponent& board);
    // Sets the pending list afresh and lists the new part that pays it.
    static void ArmUpGradeReward(MergeGridComponent& board, int32_t itemId);
    // Pays the pending rewards of that new part once; nothing for a part not listed.
    static void GetUpGradeReward(MergeGridComponent& board, int32_t itemId);
    // Replaces the cell's part by its merge result at twice its price; false when it cannot merge.
    static bool DoUpgrade(MergeGrid& grid);
    // The new-level window's claim for a new part: each cell as it is now gets an upgrade (a
    // part), a draw (an empty cell) or passes its draw to the first empty cell; then the part's
    // pending rewards are paid.
    static void ClaimUpgrade(EntityScene& scene, const std::vector<Ref<MergeGrid>>& grids, int32_t itemId);

private:
    static double Capped(double amount);
    // The first-time record of an id and the reward it arms; true when it armed one.
    static bool RecordNewItem(EntityScene& scene, int32_t itemId);
    static void PublishNewItem(EntityScene& scene, int32_t itemId, int32_t preItemId);
    // The unscaled time of the last pass; -1 before the first.
    inline static int64_t lastPassAt_ = -1;
};

} // namespace Quarvel
