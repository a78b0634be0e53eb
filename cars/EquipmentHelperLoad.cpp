// The mends of a car read from the save.
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/LogPrinter.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarvel {

namespace {

// Slot kinds are taken to run from 0 up to Driver without a gap, so Driver has to stay the last
// kind. A kind placed after it would count as no kind, and its slot would be dropped on load.
constexpr int32_t SlotKinds = static_cast<int32_t>(EquipmentType::Driver) + 1;

// Takes a copy of the matching children, because the callers dispose or move them while they loop,
// which would disturb a walk over the child map itself.
template <class T>
std::vector<Ref<T>> ChildrenOf(const Entity& entity) {
    std::vector<Ref<T>> found;
    if (const ChildMap* children = entity.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* typed = dynamic_cast<T*>(child)) found.emplace_back(*typed);
    return found;
}

// Into the player's stash; a part with nowhere to go is dropped, said loudly.
void Stash(const Unit& car, Item& item, const char* why) {
    Unit* player = UnitHelper::GetMyUnit(car);
    // Each step needs the one before it, so a missing player, board or stash all end as a null
    // stash, and the part is disposed below.
    auto* board = player == nullptr ? nullptr : player->GetComponent<MergeGridComponent>();
    auto* stash = board == nullptr ? nullptr : board->GetComponent<ItemStashComponent>();
    if (stash == nullptr) {
        LogPrinter::Error("car " + std::to_string(car.Id) + ": part " + std::to_string(item.configId) + " " + why +
                          " and the player has no stash; it is dropped");
        item.Dispose();
        return;
    }
    LogPrinter::Warning("car " + std::to_string(car.Id) + ": part " + std::to_string(item.configId) + " " + why +
                        "; it goes to the stash");
    ItemStashComponentSystem::ItemEnqueue(*stash, item);
}

void StashAll(const Unit& car, const EquipSlot& slot, const char* why) {
    for (const Ref<Item>& item : ChildrenOf<Item>(slot)) Stash(car, *item, why);
}

// Keeps the first part that fits; parts without a row go, the others are stashed.
void MendParts(const Unit& car, EquipSlot& slot) {
    // The fitted part is worked out afresh from the slot's children, and the first one of the
    // right kind wins. With two fitting parts, the first stays in the slot and the second goes to
    // the stash.
    slot._item = nullptr;
    for (const Ref<Item>& item : ChildrenOf<Item>(slot)) {
        // The row has to be tested before the kind, since the kind is read from it.
        const DocEquipment* row = ItemHelper::GetItemEquipmentDoc(item->configId);
        if (row == nullptr) {
            LogPrinter::Warning("car " + std::to_string(car.Id) + ": part " + std::to_string(item->configId) +
                                " has no part row any more; it is dropped");
            item->Dispose();
        } else if (row->Type != slot.Kind()) {
            Stash(car, *item, "does not fit its slot");
        } else if (slot._item) {
            Stash(car, *item, "is a second part in its slot");
        } else {
            slot._item = item;
        }
    }
}

} // namespace

void EquipmentHelper::CheckLoadedSlots(Unit& unit) {
    auto* equipment = unit.GetComponent<EquipmentComponent>();
    if (equipment == nullptr) equipment = unit.AddComponent<EquipmentComponent>();
    for (const Ref<EquipSlot>& slot : ChildrenOf<EquipSlot>(*equipment)) {
        const int32_t kind = slot->equipmentType;
        // A slot stays only when the index holds this very object under its kind. If two slots
        // both say kind 2, the indexed one is kept and the other is dropped.
        const Ref<EquipSlot>* entered = equipment->childDict.Find(kind);
        if (kind >= 0 && kind < SlotKinds && entered != nullptr && entered->get() == slot.get()) {
            MendParts(unit, *slot);
            continue;
        }
        LogPrinter::Warning("car " + std::to_string(unit.Id) + ": slot of kind " + std::to_string(kind) +
                            (kind >= 0 && kind < SlotKinds ? " is there twice" : " names no kind") + "; it is dropped");
        // The parts are children of the slot, so they have to leave before it is disposed.
        StashAll(unit, *slot, "was in a dropped slot");
        // For a second slot of a kind, the entry belongs to the slot that is kept and must stay.
        // Only an entry that points at this slot is erased.
        if (entered != nullptr && entered->get() == slot.get()) equipment->childDict.erase(kind);
        slot->Dispose();
    }
    // Every kind in kind order, as a new car has them.
    std::vector<Ref<EquipSlot>> slots;
    for (int32_t kind = 0; kind < SlotKinds; ++kind) {
        const auto type = static_cast<EquipmentType>(kind);
        EquipSlot* slot = EquipmentSlotComponentSystem::Get(*equipment, type);
        if (slot == nullptr) {
            LogPrinter::Warning("car " + std::to_string(unit.Id) + ": no slot of kind " + std::to_string(kind) +
                                "; an empty one is added");
            slot = EquipmentSlotComponentSystem::AddChild(*equipment, type);
        }
        slots.emplace_back(*slot);
    }
    // Refilling the emptied index sets its order: slots indexed as 2, 0 with kind 1 missing come
    // out as 0, 1, 2.
    equipment->childDict.clear();
    for (Ref<EquipSlot>& slot : slots) {
        // The kind is read first, because the reference is moved away in the next call.
        const int32_t kind = slot->equipmentType;
        equipment->childDict.TryAdd(kind, std::move(slot));
    }
}

} // namespace Quarvel
