#pragma once
// The car's parts: board drops, store fits, the sums behind the car's stats, the part levels that
// open features, and the skins.
#include "blocks/items/Item.h"
#include "cars/EquipmentComponent.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "merge/MergeGrid.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <string>

namespace Quarvel {

struct DocUnit;
class EquipStoreItem;
class Unit;

class EquipmentHelper {
public:
    // A board part dropped on the slot of its kind: a merge when the two merge, else a swap.
    static void OnDrop(EquipSlot& slot, MergeGrid& grid);
    // False, with nothing changed, when the parts do not merge or the result is of another kind.
    static bool Merge(EquipSlot& slot, MergeGrid& grid);
    static KivTask<> ExChangeItem(Ref<EquipSlot> slot, Ref<MergeGrid> grid);

    // Fits a part made by the store. The replaced part is disposed when the store offers it,
    // else it goes back to the board (or the stash); a copy of the fitted id is disposed.
    static KivTask<> SlotAddItem(Ref<Unit> unit, Ref<Item> item);
    // Takes off the fitted part of that id, disposed or sent back as above.
    static void SlotRemoveItem(Unit& unit, int32_t itemId);

    // The skin of one slot; empty for none.
    static std::string GetEquipSlotSkin(const Unit& unit, const EquipSlot& slot, const DocUnit* skinUnit);
    // The base part the car row names for the kind; 0 for none.
    static int32_t GetUnitBaseEquipItemId(const DocUnit& row, EquipmentType type);

    static float GetBaseEquipSumSpeedMul(const Unit& unit);
    static float GetEquipSumSpeedMul(const Unit& unit);
    static double GetEquipSumAnimSpeedMul(const Unit& unit);
    static double GetEquipSumRaceSpeedAddValue(const Unit& unit);

    // Over the base slots in list order: the sum, the minimum and the maximum part level; 0 for
    // no unit.
    static int32_t GetActiveFeatureEquipLevel(const Unit* unit);
    static int32_t GetMinEquipLevel(const Unit* unit);
    static int32_t GetMaxEquipLevel(const Unit* unit);

    // Whether the player's garage car has this part (a store item's reward part) fitted in the
    // slot of its kind.
    static bool CheckHasEquip(const Entity& anyEntity, int32_t partId);
    // The same for the part a store item stands for.
    static bool CheckHasEquip(const EquipStoreItem& item);
    // Whether the id is a part the parts store offers.
    static bool IsStorePart(int32_t itemId);
    // Puts a part back on the player's board (first empty cell), else into its stash. False, and
    // the part left as it is, when the player has no board.
    static bool ReturnToBoard(const Entity& anyEntity, Item& item);
    // Mends a car read from the save: parts without a row go, missing slot kinds come back, a
    // second slot of a kind or one of no kind goes, and parts that do not fit their slot are
    // sent back to the board. Stats stay as saved.
    static void CheckLoadedSlots(Unit& unit);
};

} // namespace Quarvel
