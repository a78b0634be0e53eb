/*
 * Builds the storage cells from a table chain or from saved children, and puts parts into them,
 * removes them or swaps them. Each cell is a child entity that childDict finds by its
 * configuration id, and the part in a cell is in turn a child of that cell, so reference and
 * parent have to agree. The grid system changes only data; the helper coroutines call it first and
 * then await an event that shows the change. A drop runs from OnDrop through ExChangeItem to
 * Exchange, which fills both cells through AddItem.
 */
#include "merge/StorageGridComponent.h"

#include "blocks/unlocks/ChainWalk.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/UnlockHelper.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "merge/MergeMarks.h"
#include "merge/MergePublish.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// A part counts as held only while it is alive and still a child of this cell. A reference left
// behind by a part that was disposed or moved to another parent reads as an empty cell.
Item* HeldItem(const StorageGrid& grid) {
    Item* item = grid.item.get();
    return item != nullptr && !item->IsDisposed() && item->Parent() == &grid ? item : nullptr;
}

// Not a coroutine: the event is handed on outside any co_await.
template <class E>
KivTask<> PublishAwaited(const Entity& source, E e) {
    // Without a scene there is nowhere to publish, so the caller gets a finished task and its
    // co_await simply goes on.
    EntityScene* scene = EntitySceneHelper::DomainScene(source);
    return scene != nullptr ? MergePublish::Awaited(*scene, std::move(e)) : EventDetail::CompletedTask();
}

using StorageInUse = ScopedCellInUse<StorageGrid>;

} // namespace

const DocStorageGrid& StorageGrid::DocData() const { return T().TbStorageGrid.Get(configId); }

StorageGrid* StorageGridComponentSystem::AddChild(StorageGridComponent& self, const DocStorageGrid& row) {
    auto* grid = self.Entity::AddChild<StorageGrid>(row.Id);
    self.childDict.insert_or_assign(row.Id, Ref<StorageGrid>(*grid));
    return grid;
}

// A locked cell is passed over even when it holds nothing. The pointer is null exactly when the
// flag is false.
std::pair<bool, StorageGrid*> StorageGridComponentSystem::GetEmptyGrid(const StorageGridComponent& self) {
    for (const auto& [id, grid] : self.childDict)
        if (StorageGridSystem::IsUnlock(*grid) && HeldItem(*grid) == nullptr) return {true, grid.get()};
    return {false, nullptr};
}

StorageGrid* StorageGridComponentSystem::Get(const StorageGridComponent& self, int32_t configId) {
    const Ref<StorageGrid>* grid = self.childDict.Find(configId);
    return grid != nullptr ? grid->get() : nullptr;
}

void StorageGridComponentSystem::StorageGridComponentAwakeSystem::Awake(StorageGridComponent& self) {
    self.childDict.clear();
    ChainWalk::Walk(T().TbStorageGrid, T().TbWorkShopConfig.StorageGridStartId,
                    [&](const DocStorageGrid& row) { AddChild(self, row); });
}

void StorageGridComponentSystem::StorageGridComponentDeserializeSystem::Deserialize(StorageGridComponent& self) {
    self.childDict.clear();
    // A load brings the cells back as children, so the dictionary is rebuilt from them and no cell
    // is created here.
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return;
    for (Entity* child : *children)
        if (auto* grid = dynamic_cast<StorageGrid*>(child)) self.childDict.insert_or_assign(grid->configId, Ref<StorageGrid>(*grid));
}

bool StorageGridSystem::IsUnlock(const StorageGrid& self) {
    // A cell without the unlock component counts as locked.
    const auto* unlock = self.GetComponent<WrapUnlockComponent>();
    return unlock != nullptr && unlock->isUnlock;
}

bool StorageGridSystem::AddItem(StorageGrid& self, Item* item) {
    if (!IsUnlock(self)) return false;
    // The part must become a child of this cell, or HeldItem would treat the new reference as
    // stale. A null part is accepted and just clears the reference, which Exchange relies on when
    // one side is empty.
    if (item != nullptr && item->Parent() != &self) self.AddChild(*item);
    self.item = item != nullptr ? Ref<Item>(*item) : Ref<Item>();
    return true;
}

void StorageGridSystem::RemoveItem(StorageGrid& self) {
    // The reference leaves the cell before the part is disposed, so the cell already reads as
    // empty while the part is torn down. A part that has since moved to another parent is left
    // alive.
    Ref<Item> item = std::move(self.item);
    self.item = nullptr;
    if (item && !item->IsDisposed() && item->Parent() == &self) item->Dispose();
}

bool StorageGridSystem::Exchange(StorageGrid& self, StorageGrid& other) {
    // All or nothing: a locked cell would refuse its part after the other let go of its own.
    if (!IsUnlock(self) || !IsUnlock(other)) return false;
    // Both parts are noted before either cell is cleared, with stale references turned to null. If
    // self holds part A and other is empty, theirs is null, so self ends empty and A becomes a
    // child of other.
    Ref<Item> mine(HeldItem(self) != nullptr ? self.item : nullptr);
    Ref<Item> theirs(HeldItem(other) != nullptr ? other.item : nullptr);
    self.item = nullptr;
    other.item = nullptr;
    AddItem(self, theirs.get());
    AddItem(other, mine.get());
    return true;
}

void StorageGridSystem::StorageGridAwakeSystem::Awake(StorageGrid& self, int32_t configId) {
    self.configId = configId;
    self.item = nullptr;
    self.usingCount = 0;
    auto* unlock = self.AddComponent<WrapUnlockComponent>();
    if (const DocStorageGrid* row = T().TbStorageGrid.GetOrDefault(configId))
        UnlockHelper::CheckAutoUnlock(*unlock, UnlockHelper::New(row->UnlockInfo));
}

void StorageGridSystem::StorageGridDeserializeSystem::Deserialize(StorageGrid& self) {
    // In-use marks belong to operations that were running before the save, so a loaded cell starts
    // at zero.
    self.usingCount = 0;
    self.item = nullptr;
    // The held part is found again among the children. With several parts there, the last one
    // visited is kept.
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* part = dynamic_cast<Item*>(child)) self.item = Ref<Item>(*part);
}

KivTask<> StorageHelper::OnDrop(Ref<StorageGrid> start, Ref<StorageGrid> end) {
    if (start->IsUsing() || end->IsUsing()) co_return;
    KivTask<> exchange = ExChangeItem(start, end);
    co_await std::move(exchange);
}

KivTask<> StorageHelper::ExChangeItem(Ref<StorageGrid> start, Ref<StorageGrid> end) {
    // No event goes out when both ends are the same cell or when one of them is locked.
    if (CheckIsSame(*start, *end) || !StorageGridSystem::Exchange(*end, *start)) co_return;
    KivTask<> shown = PublishAwaited(*start, StorageGridExchangeEvent{start, end});
    co_await std::move(shown);
}

KivTask<bool> StorageHelper::AddItem(Ref<StorageGrid> grid, Ref<Item> item) {
    if (!StorageGridSystem::IsUnlock(*grid)) co_return false;
    // The mark lives in the coroutine's frame, so it covers both the data change and the whole
    // awaited event. The unlock test above comes first, which is why the result of the inner
    // AddItem is not looked at.
    StorageInUse use(*grid);
    StorageGridSystem::AddItem(*grid, item.get());
    KivTask<> shown = PublishAwaited(*grid, StorageGirdAddItemEvent{grid});
    co_await std::move(shown);
    co_return true;
}

} // namespace Quarvel
