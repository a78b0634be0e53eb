/*
 * Implements the cells and groups of the merge board and the counter that marks the board as busy.
 * A cell's slot is only a reference: ownership follows the entity tree, so HeldItem counts a part
 * only while it is alive and still a child of the cell. Moves rest on that, as TakeItem frees the
 * slot but leaves the part a child until AddItem in another cell adopts it. A part and a gift box
 * exclude each other, which AddItem, Exchange and PutBox check before they place anything.
 */
#include "merge/MergeGrid.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/UnlockHelper.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeMarks.h"
#include "tables/Tables.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Quarvel {

namespace {

// A cell must have its flag, which Awake adds, so a missing one throws; groups instead read as
// locked.
WrapUnlockComponent& UnlockOf(const MergeGrid& grid) {
    auto* unlock = grid.GetComponent<WrapUnlockComponent>();
    if (unlock == nullptr) throw std::logic_error("MergeGrid " + std::to_string(grid.configId) + " has no unlock flag");
    return *unlock;
}

} // namespace

const DocMergeGrid& MergeGrid::DocData() const { return ItemHelper::LoadedTables().TbMergeGrid.Get(configId); }

Item* GridSystem::HeldItem(const MergeGrid& self) {
    Item* item = self.item.get();
    if (item == nullptr || item->IsDisposed() || item->Parent() != &self) return nullptr;
    return item;
}

bool GridSystem::IsUnlock(const MergeGrid& self) { return UnlockOf(self).isUnlock; }

bool GridSystem::IsEmpty(const MergeGrid& self) {
    return IsUnlock(self) && HeldItem(self) == nullptr && !self.HasBox() && !self.IsUsing();
}

bool GridSystem::IsGroupUnlock(const MergeGrid& self) {
    MergeGridComponent* board = Board(self);
    const DocMergeGrid* row = ItemHelper::LoadedTables().TbMergeGrid.GetOrDefault(self.configId);
    return board == nullptr || row == nullptr || MergeGridComponentSystem::IsUnlockGroup(*board, row->GroupId);
}

bool GridSystem::Unlock(MergeGrid& self) {
    return UnlockHelper::Unlock(UnlockOf(self), UnlockHelper::New(self.DocData().UnlockInfo), false);
}

bool GridSystem::DoUnlock(MergeGrid& self) { return UnlockHelper::DoUnlock(UnlockOf(self)); }

bool GridSystem::AddItem(MergeGrid& self, Item* item) {
    if (!IsUnlock(self)) return false;
    if (item == nullptr) {
        // Only the reference is cleared; a part that was here stays a child of the cell.
        self.item = nullptr;
        return true;
    }
    Item* held = HeldItem(self);
    // A cell never drops the part it holds to take another.
    if ((held != nullptr && held != item) || self.HasBox()) return false;
    // Adopting moves ownership here; the former cell's slot, if it still points at the part, then
    // fails the parent test in HeldItem.
    if (item->Parent() != &self) self.AddChild(*item);
    self.item = Ref<Item>(*item);
    return true;
}

void GridSystem::RemoveItem(MergeGrid& self) {
    Ref<Item> item = std::move(self.item);
    self.item = nullptr;
    if (item && !item->IsDisposed() && item->Parent() == &self) item->Dispose();
}

Ref<Item> GridSystem::TakeItem(MergeGrid& self) {
    Ref<Item> item = HeldItem(self) != nullptr ? std::move(self.item) : Ref<Item>();
    self.item = nullptr;
    return item;
}

bool GridSystem::Exchange(MergeGrid& self, MergeGrid& other) {
    if (&self == &other) return false;
    // Everything AddItem could refuse is tested here, because once both parts are taken out a
    // refusal would leave one without a slot.
    if (!IsUnlock(self) || !IsUnlock(other) || self.HasBox() || other.HasBox()) return false;
    Ref<Item> a = TakeItem(self);
    Ref<Item> b = TakeItem(other);
    if (b) AddItem(self, b.get());
    if (a) AddItem(other, a.get());
    return true;
}

bool GridSystem::PutBox(MergeGrid& self, int32_t giftId) {
    if (giftId == 0 || !IsEmpty(self)) return false;
    self.boxGiftId = giftId;
    return true;
}

int32_t GridSystem::TakeBox(MergeGrid& self) { return std::exchange(self.boxGiftId, 0); }

void GridSystem::RelinkItem(MergeGrid& self) {
    self.item = nullptr;
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return;
    for (Entity* child : *children)
        if (auto* part = dynamic_cast<Item*>(child)) self.item = Ref<Item>(*part);
}

MergeGridComponent* GridSystem::Board(const MergeGrid& self) { return self.GetParent<MergeGridComponent>(); }

void GridSystem::GridAwakeSystem::Awake(MergeGrid& self, int32_t configId) {
    self.configId = configId;
    self.item = nullptr;
    self.boxGiftId = 0;
    self.usingCount = 0;
    self.AddComponent<WrapUnlockComponent>();
}

void GridSystem::GridDeserializeSystem::Deserialize(MergeGrid& self) {
    // The slot and the counter are not saved: the count starts again at 0, and the part is found
    // again among the children.
    self.usingCount = 0;
    RelinkItem(self);
}

void GridSystem::GridDestroySystem::Destroy(MergeGrid& self) {
    self.item = nullptr;
    self.usingCount = 0;
}

// ---- groups

const DocMergeGridGroup& MergeGridGroup::DocData() const {
    return ItemHelper::LoadedTables().TbMergeGridGroup.Get(configId);
}

bool MergeGridGroupSystem::IsUnlock(const MergeGridGroup& self) {
    const auto* unlock = self.GetComponent<WrapUnlockComponent>();
    return unlock != nullptr && unlock->isUnlock;
}

bool MergeGridGroupSystem::Unlock(MergeGridGroup& self) {
    auto* unlock = self.GetComponent<WrapUnlockComponent>();
    return unlock != nullptr && UnlockHelper::Unlock(*unlock, UnlockHelper::New(self.DocData().UnlockInfo), false);
}

bool MergeGridGroupSystem::DoUnlock(MergeGridGroup& self) {
    auto* unlock = self.GetComponent<WrapUnlockComponent>();
    return unlock != nullptr && UnlockHelper::DoUnlock(*unlock);
}

bool MergeGridGroupSystem::IsPreUnlock(const MergeGridGroup& self) {
    const auto* board = self.GetParent<MergeGridComponent>();
    // A required id with no group behind it counts as met, as does a group without a board.
    return board == nullptr || MergeGridComponentSystem::IsUnlockGroup(*board, self.DocData().UnlockInfo.PreUnlockId);
}

void MergeGridGroupSystem::MergeGridGroupAwakeSystem::Awake(MergeGridGroup& self, int32_t configId) {
    self.configId = configId;
    self.AddComponent<WrapUnlockComponent>();
}

// ---- marks

ScopedBusy::ScopedBusy(MergeGridComponent& board) : board_(board), instanceId_(board.InstanceId()) {
    // A counter and not a flag, so scopes may overlap: two running draws make 2, and the board is
    // free again at 0.
    ++board.isBusying;
}

ScopedBusy::~ScopedBusy() {
    // The id shows whether the board is still the one that was marked; the test for above 0 keeps
    // the count from going negative after Destroy or a load has reset it.
    if (board_->InstanceId() == instanceId_ && board_->isBusying > 0) --board_->isBusying;
}


} // namespace Quarvel
