#pragma once
// One cell of the merge board: at most one part, an unlock flag, and the mark of a gift box.
#include "blocks/items/Item.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocMergeGrid;
class MergeGridComponent;

class MergeGrid final : public Entity, public IAwake<int32_t>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(MergeGrid)

public:
    int32_t configId = 0;
    Ref<Item> item;         // a child of this cell, or none
    int32_t boxGiftId = 0;  // the gift row whose box lies on the cell; 0 for none
    int32_t usingCount = 0; // raised by ScopedInUse; not saved

    bool IsUsing() const { return usingCount > 0; }
    bool HasBox() const { return boxGiftId != 0; }
    // The TbMergeGrid row of configId; a missing row throws the table's not-found error.
    const DocMergeGrid& DocData() const;

    KIV_SAVED(9014, &MergeGrid::componentsDB, &MergeGrid::configId, &MergeGrid::childrenDB, &MergeGrid::Id,
              &MergeGrid::boxGiftId)
};

class GridSystem {
public:
    static bool IsUnlock(const MergeGrid& self);
    static bool CanAddItem(const MergeGrid& self) { return IsUnlock(self); }
    // Unlocked, no part, no box, and no flow holding it.
    static bool IsEmpty(const MergeGrid& self);
    static bool IsGroupUnlock(const MergeGrid& self);
    // Paid unlock by the row's rule (never by advert).
    static bool Unlock(MergeGrid& self);
    // Free unlock; false when already unlocked.
    static bool DoUnlock(MergeGrid& self);

    // Puts `item` in the cell (adopting it as a child); none empties the slot without disposing.
    // False, with nothing moved, for a locked cell or one holding another part or a box.
    static bool AddItem(MergeGrid& self, Item* item);
    // Disposes the part, if any, and empties the slot.
    static void RemoveItem(MergeGrid& self);
    // Takes the part out of the slot without disposing it (it stays a child until adopted).
    static Ref<Item> TakeItem(MergeGrid& self);
    // Swaps the parts of two cells in one step; false, with nothing moved, when either cell is
    // locked or carries a box.
    static bool Exchange(MergeGrid& self, MergeGrid& other);

    // Lays a gift box on an empty cell; false for a cell that is not empty or a gift id of 0.
    static bool PutBox(MergeGrid& self, int32_t giftId);
    // Clears the box and returns its gift id (0 when there was none).
    static int32_t TakeBox(MergeGrid& self);

    // The slot's part while it is still this cell's child, else null.
    static Item* HeldItem(const MergeGrid& self);
    // The part of the cell, the last Item child; used after a load.
    static void RelinkItem(MergeGrid& self);
    static MergeGridComponent* Board(const MergeGrid& self);

    class GridAwakeSystem final : public AwakeSystem<MergeGrid, int32_t> {
    protected:
        void Awake(MergeGrid& self, int32_t configId) override;
    };
    class GridDeserializeSystem final : public DeserializeSystem<MergeGrid> {
    protected:
        void Deserialize(MergeGrid& self) override;
    };
    class GridDestroySystem final : public DestroySystem<MergeGrid> {
    protected:
        void Destroy(MergeGrid& self) override;
    };
};

} // namespace Quarvel
