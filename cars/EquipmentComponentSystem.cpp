/*
 * Manages which part sits in which car slot and turns the result into the car's speed stats.
 * Fitting, taking, removing and swapping change a slot's _item and its child parts, then run
 * OnItemChange, which sums over the car's slots again and writes SpeedAdd and RaceSpeedAdd. _item
 * is a link kept beside the child tree, so FittedItem accepts it only while the part's parent is
 * the slot. childDict and _item are not saved and are rebuilt from the children on load.
 */
#include "cars/EquipmentComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "merge/MergeGrid.h"
#include "tables/Tables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// The part while it is still the slot's child.
Item* FittedItem(const EquipSlot& slot) {
    // A link can outlast the part's stay in the slot: once the part is disposed or adopted by a
    // cell, the slot must count as empty.
    Item* item = slot._item.get();
    return item != nullptr && !item->IsDisposed() && item->Parent() == &slot ? item : nullptr;
}

// The part in a cell while it is still the cell's child.
Item* CellItem(const MergeGrid& grid) {
    Item* item = grid.item.get();
    return item != nullptr && !item->IsDisposed() && item->Parent() == &grid ? item : nullptr;
}

} // namespace

void EquipSlot::SetItem(Item* item) {
    // Changes the link alone; the part is not adopted, so it should already be a child of this
    // slot or FittedItem will not count it.
    _item = item != nullptr ? Ref<Item>(*item) : Ref<Item>();
    EquipSlotSystem::OnItemChange(*this);
}

bool EquipSlot::IsBaseEquipment() const {
    const auto& list = ItemHelper::LoadedTables().TbItemConfig.BaseEquipmentList;
    return std::find(list.begin(), list.end(), Kind()) != list.end();
}

EquipSlot* EquipmentSlotComponentSystem::AddChild(EquipmentComponent& self, EquipmentType type) {
    const int32_t key = GetKey(type);
    if (self.childDict.contains(key))
        throw std::invalid_argument("EquipmentSlotComponentSystem::AddChild: the car has a slot of kind " +
                                    std::to_string(key) + " already");
    auto* slot = self.AddChild<EquipSlot>(key);
    self.childDict.TryAdd(key, Ref<EquipSlot>(*slot));
    return slot;
}

EquipSlot* EquipmentSlotComponentSystem::Get(const EquipmentComponent& self, EquipmentType type) {
    const Ref<EquipSlot>* slot = self.childDict.Find(GetKey(type));
    return slot == nullptr ? nullptr : slot->get();
}

std::vector<std::string> EquipmentSlotComponentSystem::GetSkinList(const EquipmentComponent& self,
                                                                   const DocUnit* skinUnit, bool autoSetPlayerSkin,
                                                                   bool removePeople) {
    std::vector<std::string> skins;
    GetSkinList(self, skinUnit, autoSetPlayerSkin, removePeople, skins);
    return skins;
}

void EquipmentSlotComponentSystem::GetSkinList(const EquipmentComponent& self, const DocUnit* skinUnit,
                                               bool autoSetPlayerSkin, bool removePeople, std::vector<std::string>& skins) {
    // Cleared before the early return, so a reused list is never left with old skins.
    skins.clear();
    const auto* unit = self.GetParent<Unit>();
    if (unit == nullptr) return;
    // The player's car wears the shown garage spot's body.
    if (skinUnit == nullptr && autoSetPlayerSkin) skinUnit = GarageSpotComponentSystem::GetCurSkinUnitOf(*unit);
    skins.reserve(self.childDict.size());
    for (const auto& [kind, slot] : self.childDict) {
        // The driver is skipped, not entered as an empty string, so the list gets one shorter;
        // other slots keep an entry even when their skin is empty.
        if (removePeople && kind == GetKey(EquipmentType::Driver)) continue;
        skins.push_back(EquipmentHelper::GetEquipSlotSkin(*unit, *slot, skinUnit));
    }
}

// Shares are added, not multiplied: parts with 0.10 and 0.25 give 0.35, and a car without parts
// gives 0.
float EquipmentSlotComponentSystem::GetInComeMul(const EquipmentComponent& self) {
    float sum = 0.0f;
    for (const auto& [kind, slot] : self.childDict) {
        const Item* item = FittedItem(*slot);
        const DocEquipment* row = item == nullptr ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
        if (row != nullptr) sum += row->InComeMul;
    }
    return sum;
}

void EquipmentSlotComponentSystem::EquipmentComponentDeserializeSystem::Deserialize(EquipmentComponent& self) {
    self.childDict.clear();
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return;
    // A second slot of a kind is left out here; the load mend sends its part back.
    for (Entity* child : *children)
        if (auto* slot = dynamic_cast<EquipSlot*>(child)) self.childDict.TryAdd(slot->equipmentType, Ref<EquipSlot>(*slot));
}

void EquipmentSlotComponentSystem::EquipmentComponentDestroySystem::Destroy(EquipmentComponent& self) {
    self.childDict.clear();
    self.HasUsing = false;
}

bool EquipSlotSystem::CanAddItem(const EquipSlot& self, const Item* item) {
    if (item == nullptr || item->IsDisposed()) return false;
    const DocEquipment* row = ItemHelper::GetItemEquipmentDoc(item->configId);
    if (row == nullptr || row->Type != self.Kind()) return false;
    // Compared by id, so a second copy of the fitted part is refused as well as the fitted part
    // itself.
    const Item* fitted = FittedItem(self);
    return fitted == nullptr || fitted->configId != item->configId;
}

// Overwrites the link without disposing or moving the part that was there; a caller that replaces
// a part has to take care of the old one itself.
bool EquipSlotSystem::AddItem(EquipSlot& self, Item& item) {
    if (!CanAddItem(self, &item)) return false;
    Ref<Item> keep(item);
    if (item.Parent() != &self) self.AddChild(item);
    self._item = keep;
    OnItemChange(self);
    return true;
}

void EquipSlotSystem::RemoveItem(EquipSlot& self) {
    Ref<Item> item = std::move(self._item);
    self._item = nullptr;
    // The parent test spares a part that has since moved elsewhere and is no longer this slot's to
    // dispose.
    if (item && !item->IsDisposed() && item->Parent() == &self) item->Dispose();
    OnItemChange(self);
}

Ref<Item> EquipSlotSystem::TakeItem(EquipSlot& self) {
    Ref<Item> item(FittedItem(self));
    // Unlinked before the refresh, so the stats already leave the part out though it is still a
    // child.
    self._item = nullptr;
    OnItemChange(self);
    return item;
}

bool EquipSlotSystem::Exchange(EquipSlot& self, MergeGrid& grid) {
    // A cell that could not take the slot's part back would lose it.
    if (!GridSystem::IsUnlock(grid) || grid.HasBox()) return false;
    // Kept here because AddItem overwrites the link, and the old part has to reach the cell below.
    Ref<Item> old(FittedItem(self));
    Item* incoming = CellItem(grid);
    if (incoming == nullptr) {
        self._item = nullptr;
        OnItemChange(self);
    } else if (!AddItem(self, *incoming)) {
        return false;
    }
    // The cell's link still points at the part that has moved to the slot, so it is cleared before
    // the cell takes the old one.
    grid.item = nullptr;
    GridSystem::AddItem(grid, old.get());
    return true;
}

bool EquipSlotSystem::Exchange(EquipSlot& self, EquipSlot& other) {
    Ref<Item> old(FittedItem(self));
    Item* incoming = FittedItem(other);
    if (incoming == nullptr) {
        self._item = nullptr;
        OnItemChange(self);
    } else if (!AddItem(self, *incoming)) {
        return false;
    }
    other._item = nullptr;
    // AddItem refreshes the stats itself; with no part to hand over, the other slot needs its own
    // refresh.
    if (old) AddItem(other, *old);
    else OnItemChange(other);
    return true;
}

Unit* EquipSlotSystem::GetUnit(const EquipSlot& self) {
    const auto* equipment = self.GetParent<EquipmentComponent>();
    return equipment == nullptr ? nullptr : equipment->GetParent<Unit>();
}

void EquipSlotSystem::OnItemChange(EquipSlot& self) {
    Unit* unit = GetUnit(self);
    if (unit == nullptr) return;
    const float s = EquipmentHelper::GetEquipSumSpeedMul(*unit);
    const double r = EquipmentHelper::GetEquipSumRaceSpeedAddValue(*unit);
    auto* numeric = unit->GetComponent<NumericComponent>();
    if (numeric == nullptr) return;
    // SpeedBase is held in ten-thousandths. With 50000, b is 5; a factor s of 1.5 gives 7.5, so
    // 2.5 is added, while 0.8 gives 4 and the negative difference becomes 0. With no part outside
    // the base slots, s is 0 and so is the addition.
    const int64_t a = NumericComponentSystem::GetByKey(*numeric, NumericType::SpeedBase);
    const float b = static_cast<float>(a) / 10000.0f;
    const float sb = s * b;
    const float speedAdd = std::max(0.0f, sb - b);
    NumericComponentSystem::Set(*numeric, NumericType::SpeedAdd, speedAdd);
    const float raceSpeedAdd = static_cast<float>(std::max(0.0, r));
    NumericComponentSystem::Set(*numeric, NumericType::RaceSpeedAdd, raceSpeedAdd);
}

void EquipSlotSystem::EquipSlotDeserializeSystem::Deserialize(EquipSlot& self) {
    self._item = nullptr;
    const ChildMap* children = self.ChildrenOrNull();
    if (children != nullptr)
        for (Entity* child : *children)
            if (auto* part = dynamic_cast<Item*>(child)) self._item = Ref<Item>(*part);
    OnItemChange(self);
}

} // namespace Quarvel
