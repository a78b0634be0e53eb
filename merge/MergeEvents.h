#pragma once
// What the merge board tells the rest of the game.
#include "blocks/items/Item.h"
#include "core/Ref.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridGroup.h"

#include <cstdint>

namespace Quarvel {


// A cell was unlocked; grid2 is the next unlockable cell after it, or none.
struct MergeGridUnlockEvent {
    Ref<MergeGrid> grid1;
    Ref<MergeGrid> grid2;
};
struct MergeGridGroupUnlockEvent {
    Ref<MergeGridGroup> group;
};

// grid1 the cell dropped on, now holding the result; grid2 the dragged cell, now empty.
struct MergeItemEvent {
    Ref<MergeGrid> grid1;
    Ref<MergeGrid> grid2;
};
struct MergeGridExchangeEvent {
    Ref<MergeGrid> grid1;
    Ref<MergeGrid> grid2;
};
struct MergeGridAddItemEvent {
    Ref<MergeGrid> data;
};
struct MergeGridRemoveItemEvent {
    Ref<MergeGrid> data;
};
struct MergeGridRecycleItemEvent {
    Ref<MergeGrid> data;
};
// With the drawn part on the normal bus, without it on the dynamic bus.
struct DrawItemEvent {
    Ref<Item> data;
};
struct NewMergeItemEvent {
    int32_t itemId = 0;
    int32_t preItemId = 0;
};
struct MergeGridItemUpgradeEvent {
    Ref<MergeGrid> grid1;
};

} // namespace Quarvel
