#pragma once
// The player's storage cells beside the board, a chain of rows unlocked by rule. Nothing reads
// or fills them in play.
#include "blocks/items/Item.h"
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>
#include <utility>

namespace Quarvel {

struct DocStorageGrid;

class StorageGrid final : public Entity, public IAwake<int32_t>, public IDeserialize, public IDestroy,
                          public ISerializeToEntity {
    KIV_ENTITY(StorageGrid)

public:
    int32_t configId = 0;
    Ref<Item> item;         // a child of this cell, or none
    int32_t usingCount = 0; // not saved

    bool IsUsing() const { return usingCount > 0; }
    // The TbStorageGrid row; a missing row throws the table's not-found error.
    const DocStorageGrid& DocData() const;

    KIV_SAVED(9045, &StorageGrid::componentsDB, &StorageGrid::configId, &StorageGrid::childrenDB, &StorageGrid::Id)
};

class StorageGridComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy,
                                   public ISerializeToEntity {
    KIV_ENTITY(StorageGridComponent)

public:
    OrderedDict<int32_t, Ref<StorageGrid>> childDict; // not saved

    KIV_SAVED(9044, &StorageGridComponent::componentsDB, &StorageGridComponent::childrenDB, &StorageGridComponent::Id)
};

struct StorageGridExchangeEvent {
    Ref<StorageGrid> grid1;
    Ref<StorageGrid> grid2;
};
struct StorageGirdAddItemEvent {
    Ref<StorageGrid> grid;
};

class StorageGridComponentSystem {
public:
    static StorageGrid* AddChild(StorageGridComponent& self, const DocStorageGrid& row);
    static std::pair<bool, StorageGrid*> GetEmptyGrid(const StorageGridComponent& self);
    static StorageGrid* Get(const StorageGridComponent& self, int32_t configId);

    class StorageGridComponentAwakeSystem final : public AwakeSystem<StorageGridComponent> {
    protected:
        void Awake(StorageGridComponent& self) override;
    };
    class StorageGridComponentDeserializeSystem final : public DeserializeSystem<StorageGridComponent> {
    protected:
        void Deserialize(StorageGridComponent& self) override;
    };
    class StorageGridComponentDestroySystem final : public DestroySystem<StorageGridComponent> {
    protected:
        void Destroy(StorageGridComponent& self) override { self.childDict.clear(); }
    };
};

class StorageGridSystem {
public:
    static bool IsUnlock(const StorageGrid& self);
    static bool CanAddItem(const StorageGrid& self) { return IsUnlock(self); }
    // False for a locked cell; none empties the cell.
    static bool AddItem(StorageGrid& self, Item* item);
    static void RemoveItem(StorageGrid& self);
    // Swaps the parts of two cells, or changes nothing when either is locked.
    static bool Exchange(StorageGrid& self, StorageGrid& other);

    class StorageGridAwakeSystem final : public AwakeSystem<StorageGrid, int32_t> {
    protected:
        void Awake(StorageGrid& self, int32_t configId) override;
    };
    class StorageGridDeserializeSystem final : public DeserializeSystem<StorageGrid> {
    protected:
        void Deserialize(StorageGrid& self) override;
    };
    class StorageGridDestroySystem final : public DestroySystem<StorageGrid> {
    protected:
        void Destroy(StorageGrid& self) override {
            self.item = nullptr;
            self.usingCount = 0;
        }
    };
};

// Moves between storage cells; no feature calls them.
class StorageHelper {
public:
    static KivTask<> OnDrop(Ref<StorageGrid> start, Ref<StorageGrid> end);
    static KivTask<> ExChangeItem(Ref<StorageGrid> start, Ref<StorageGrid> end);
    static KivTask<bool> AddItem(Ref<StorageGrid> grid, Ref<Item> item);
    static bool CheckIsSame(const StorageGrid& a, const StorageGrid& b) { return &a == &b; }
};

} // namespace Quarvel
