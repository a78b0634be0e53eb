/*
 * Builds the merge board from two table chains, one of cells and one of groups, and answers
 * questions about it in chain order. A new board walks both chains and creates a child for each
 * row; a loaded one walks them again, keeps the saved children that still have a row and moves the
 * parts and boxes of the others. The two dictionaries are not saved but rebuilt from the children,
 * and their order decides which empty cell is filled first. currentUnlockId and
 * currentGroupUnlockId mark how far each chain has been opened.
 */
#include "merge/MergeGridComponent.h"

#include "blocks/unlocks/ChainWalk.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/UnlockHelper.h"
#include "blocks/values/WrapLevelComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "merge/MergeBoardComponents.h"
#include "merge/MergeEvents.h"
#include "merge/MergeHelper.h"
#include "tables/Tables.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

template <class E>
void Publish(const Entity& source, E e) {
    EntityScene* scene = EntitySceneHelper::DomainScene(source);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, std::move(e));
}

int32_t ItemLevel(const MergeGrid& grid) {
    const WrapLevelComponent* level = grid.item ? grid.item->GetComponent<WrapLevelComponent>() : nullptr;
    // Level 0 stands for an empty slot as well as for a part without a level, so
    // GetSomeLowestLevelGrid tests HoldsItem first.
    return level != nullptr ? level->level : 0;
}

bool HoldsItem(const MergeGrid& grid) { return GridSystem::HeldItem(grid) != nullptr; }

// The loaded cells or groups by row, in the order they were visited.
template <class Child>
OrderedDict<int32_t, Ref<Child>> SavedChildren(MergeGridComponent& self) {
    OrderedDict<int32_t, Ref<Child>> saved;
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return saved;
    for (Entity* child : *children)
        if (auto* typed = dynamic_cast<Child*>(child)) {
            if (!saved.TryAdd(typed->configId, Ref<Child>(*typed)))
                LogPrinter::Warning("MergeGridComponent: two saved " + child->GetEntityType().Name + " of row " +
                                    std::to_string(typed->configId) + "; the first is kept");
        }
    return saved;
}

} // namespace

MergeGridComponent* MergeGridComponentSystem::GetMy(const Entity& anyEntity) {
    Unit* unit = UnitHelper::GetMyUnit(anyEntity);
    return unit != nullptr ? unit->GetComponent<MergeGridComponent>() : nullptr;
}

MergeGrid* MergeGridComponentSystem::Get(const MergeGridComponent& self, int32_t configId) {
    const Ref<MergeGrid>* grid = self.childDict.Find(configId);
    return grid != nullptr ? grid->get() : nullptr;
}

MergeGridGroup* MergeGridComponentSystem::GetGroup(const MergeGridComponent& self, int32_t configId) {
    const Ref<MergeGridGroup>* group = self.groupChildDict.Find(configId);
    return group != nullptr ? group->get() : nullptr;
}

MergeGrid* MergeGridComponentSystem::AddChild(MergeGridComponent& self, const DocMergeGrid& row) {
    auto* grid = self.Entity::AddChild<MergeGrid>(row.Id);
    self.childDict.insert_or_assign(row.Id, Ref<MergeGrid>(*grid));
    // The cell's Awake has just added the unlock flag, so it is used without a null test. The mark
    // moves to each cell that opens automatically, so rows must be added in chain order for it to
    // end on the last one.
    if (UnlockHelper::CheckAutoUnlock(*grid->GetComponent<WrapUnlockComponent>(), UnlockHelper::New(row.UnlockInfo)))
        self.currentUnlockId = row.Id;
    return grid;
}

MergeGridGroup* MergeGridComponentSystem::AddGroupChild(MergeGridComponent& self, const DocMergeGridGroup& row) {
    auto* group = self.Entity::AddChild<MergeGridGroup>(row.Id);
    self.groupChildDict.insert_or_assign(row.Id, Ref<MergeGridGroup>(*group));
    if (UnlockHelper::CheckAutoUnlock(*group->GetComponent<WrapUnlockComponent>(), UnlockHelper::New(row.UnlockInfo)))
        self.currentGroupUnlockId = row.Id;
    return group;
}

bool MergeGridComponentSystem::IsUnlockGroup(const MergeGridComponent& self, int32_t groupId) {
    MergeGridGroup* group = GetGroup(self, groupId);
    // A cell whose row names no existing group is therefore never held back.
    return group == nullptr || MergeGridGroupSystem::IsUnlock(*group);
}

std::pair<bool, MergeGrid*> MergeGridComponentSystem::GetNextUnlockChild(const MergeGridComponent& self) {
    MergeGrid* next = nullptr;
    // An id without a cell, such as one that has left the chain, leads to the search below.
    if (MergeGrid* current = Get(self, self.currentUnlockId)) {
        const DocMergeGrid* row = T().TbMergeGrid.GetOrDefault(current->configId);
        next = row != nullptr ? Get(self, row->NextId) : nullptr;
    } else {
        for (const auto& [id, grid] : self.childDict)
            if (!GridSystem::IsUnlock(*grid)) {
                next = grid.get();
                break;
            }
    }
    if (next == nullptr || !GridSystem::IsGroupUnlock(*next)) return {false, nullptr};
    return {true, next};
}

bool MergeGridComponentSystem::UnlockChild(MergeGridComponent& self, bool isAd) {
    auto [found, grid] = GetNextUnlockChild(self);
    if (!found) return false;
    const bool unlocked = isAd ? GridSystem::DoUnlock(*grid) : GridSystem::Unlock(*grid);
    if (!unlocked) return false;
    // Moved before the second lookup, which starts from this mark; otherwise the event could name
    // the opened cell as its own successor.
    self.currentUnlockId = grid->configId;
    auto [hasNext, next] = GetNextUnlockChild(self);
    Publish(self, MergeGridUnlockEvent{Ref<MergeGrid>(*grid), hasNext ? Ref<MergeGrid>(*next) : Ref<MergeGrid>()});
    return true;
}

bool MergeGridComponentSystem::UnlockGroup(MergeGridComponent& self) {
    MergeGridGroup* current = GetGroup(self, self.currentGroupUnlockId);
    // Unlike cells, groups have no search to fall back on: without a current group nothing opens.
    if (current == nullptr) return false;
    const DocMergeGridGroup* row = T().TbMergeGridGroup.GetOrDefault(current->configId);
    MergeGridGroup* next = row != nullptr ? GetGroup(self, row->NextId) : nullptr;
    if (next == nullptr || !MergeGridGroupSystem::Unlock(*next)) return false;
    self.currentGroupUnlockId = next->configId;
    Publish(self, MergeGridGroupUnlockEvent{Ref<MergeGridGroup>(*next)});
    return true;
}

std::pair<bool, MergeGrid*> MergeGridComponentSystem::GetEmptyGrid(const MergeGridComponent& self) {
    for (const auto& [id, grid] : self.childDict)
        if (GridSystem::IsEmpty(*grid)) return {true, grid.get()};
    return {false, nullptr};
}

std::vector<MergeGrid*> MergeGridComponentSystem::GetEmptyGrids(const MergeGridComponent& self, int32_t count) {
    std::vector<MergeGrid*> grids;
    for (const auto& [id, grid] : self.childDict) {
        // A count of 0 or less ends the loop at once, so the result is empty.
        if (static_cast<int32_t>(grids.size()) >= count) break;
        if (GridSystem::IsEmpty(*grid)) grids.push_back(grid.get());
    }
    return grids;
}

std::vector<MergeGrid*> MergeGridComponentSystem::GetEmptyGridList(const MergeGridComponent& self) {
    return GetEmptyGrids(self, INT_MAX);
}

// Collects candidates in chain order, tops them up with empty cells, then sorts and cuts. With a
// best level of 5 and parts of level 4, 7 and 2, the 7 is left out; a count of 3 adds one empty
// cell and gives 2, 4, empty, while a count of 1 gives only the 2. The result may be shorter than
// the count.
std::vector<MergeGrid*> MergeGridComponentSystem::GetSomeLowestLevelGrid(const MergeGridComponent& self, int32_t count) {
    if (count < 1) return {};
    const int32_t best = MergeHelper::GetMaxEquipLevel(self);
    std::vector<MergeGrid*> grids;
    for (const auto& [id, grid] : self.childDict)
        if (GridSystem::IsUnlock(*grid) && HoldsItem(*grid) && ItemLevel(*grid) < best) grids.push_back(grid.get());
    if (static_cast<int32_t>(grids.size()) < count) {
        std::vector<MergeGrid*> empty = GetEmptyGrids(self, count - static_cast<int32_t>(grids.size()));
        grids.insert(grids.end(), empty.begin(), empty.end());
    }
    // Empty cells get the highest key and so come after the parts; the stable sort keeps chain
    // order among equal levels.
    auto key = [](const MergeGrid* grid) { return HoldsItem(*grid) ? ItemLevel(*grid) : INT_MAX; };
    std::stable_sort(grids.begin(), grids.end(), [&](const MergeGrid* a, const MergeGrid* b) { return key(a) < key(b); });
    if (static_cast<int32_t>(grids.size()) > count) grids.resize(static_cast<size_t>(count));
    return grids;
}

void MergeGridComponentSystem::MergeGridComponentAwakeSystem::Awake(MergeGridComponent& self) {
    // Cleared before the walks, because AddChild and AddGroupChild set these marks.
    self.currentUnlockId = 0;
    self.currentGroupUnlockId = 0;
    self.exchangeDrawItemId.reset();
    self.isBusying = 0;
    const Tables& tables = T();
    ChainWalk::Walk(tables.TbMergeGrid, tables.TbMergeConfig.MergeGridStartId,
                    [&](const DocMergeGrid& row) { AddChild(self, row); });
    ChainWalk::Walk(tables.TbMergeGridGroup, tables.TbMergeConfig.MergeGridGroupStartId,
                    [&](const DocMergeGridGroup& row) { AddGroupChild(self, row); });
    AddComponents(self);
}

void MergeGridComponentSystem::MergeGridComponentDeserializeSystemSystem::Deserialize(MergeGridComponent& self) {
    self.exchangeDrawItemId.reset();
    self.isBusying = 0;
    // Comes before AfterLoad, which keeps a stash that placing orphans may already have created.
    RebuildAfterLoad(self);
    MergeBoardComponents::AfterLoad(self);
}

void MergeGridComponentSystem::MergeGridComponentDestroySystem::Destroy(MergeGridComponent& self) {
    self.childDict.clear();
    self.groupChildDict.clear();
    self.isBusying = 0;
    self.exchangeDrawItemId.reset();
}

void MergeGridComponentSystem::AddComponents(MergeGridComponent& self) { MergeBoardComponents::AddAtCreation(self); }

namespace {

// A gift box of a dropped cell moves to the first empty cell, after the parts.
void PlaceOrphanBox(MergeGridComponent& board, int32_t giftId) {
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(board);
    if (found && GridSystem::PutBox(*grid, giftId)) return;
    LogPrinter::Warning("MergeGridComponent: the board is full; the gift box " + std::to_string(giftId) +
                        " of a dropped cell is lost");
}

} // namespace

// The tables may have changed since the save: the board follows the chains as they are now.
void MergeGridComponentSystem::RebuildAfterLoad(MergeGridComponent& self) {
    const Tables& tables = T();
    // Both sets start with the saved children; the walks take out the rows still in use, so what
    // remains has left its chain.
    auto savedGrids = SavedChildren<MergeGrid>(self);
    auto savedGroups = SavedChildren<MergeGridGroup>(self);
    self.childDict.clear();
    self.groupChildDict.clear();

    int32_t previousId = 0;
    ChainWalk::Walk(tables.TbMergeGrid, tables.TbMergeConfig.MergeGridStartId, [&](const DocMergeGrid& row) {
        if (Ref<MergeGrid>* saved = savedGrids.Find(row.Id)) {
            self.childDict.insert_or_assign(row.Id, std::move(*saved));
            savedGrids.erase(row.Id);
        } else {
            // AddChild moves the mark when the new cell opens by itself. With cell 10 last opened,
            // a new 11 right after it moves the mark to 11. A new 15 behind 14 would move it too,
            // but there before is 10 and previousId is 14, so the mark goes back to 10.
            const int32_t before = self.currentUnlockId;
            AddChild(self, row);
            // A new cell opens the chain further only where it follows the last unlocked one.
            if (self.currentUnlockId != before && before != previousId) self.currentUnlockId = before;
        }
        // Also set for new cells, so several new ones in a row can carry the mark on one after
        // another.
        previousId = row.Id;
    });
    // Back to 0, which matches a mark that was never set, so a new first group may take it.
    previousId = 0;
    ChainWalk::Walk(tables.TbMergeGridGroup, tables.TbMergeConfig.MergeGridGroupStartId,
                    [&](const DocMergeGridGroup& row) {
                        if (Ref<MergeGridGroup>* saved = savedGroups.Find(row.Id)) {
                            self.groupChildDict.insert_or_assign(row.Id, std::move(*saved));
                            savedGroups.erase(row.Id);
                        } else {
                            const int32_t before = self.currentGroupUnlockId;
                            AddGroupChild(self, row);
                            if (self.currentGroupUnlockId != before && before != previousId)
                                self.currentGroupUnlockId = before;
                        }
                        previousId = row.Id;
                    });

    std::vector<Ref<Item>> orphans;
    std::vector<int32_t> orphanBoxes;
    for (auto& [id, grid] : savedGrids) {
        LogPrinter::Warning("MergeGridComponent: the saved cell " + std::to_string(id) +
                            " is no longer on the cell chain and is dropped");
        // The part is still a child of the dropped cell and is only noted here; the box is a bare
        // number, so it is taken out and carried along.
        if (Ref<Item> part = GridSystem::TakeItem(*grid)) orphans.push_back(std::move(part));
        if (const int32_t giftId = GridSystem::TakeBox(*grid)) orphanBoxes.push_back(giftId);
    }
    for (auto& [id, group] : savedGroups) {
        LogPrinter::Warning("MergeGridComponent: the saved group " + std::to_string(id) +
                            " is no longer on the group chain and is dropped");
        group->Dispose();
    }
    // Parts first, so the dropped cells dispose nothing that the player owns.
    for (Ref<Item>& part : orphans) MergeBoardComponents::PlaceOrphan(self, *part);
    // Boxes have no stash to fall back on: with one empty cell, one part and one box, the part
    // gets the cell and the box is logged as lost.
    for (const int32_t giftId : orphanBoxes) PlaceOrphanBox(self, giftId);
    // Last, since the parts were children of these cells until PlaceOrphan moved them.
    for (auto& [id, grid] : savedGrids) grid->Dispose();
}

} // namespace Quarvel
