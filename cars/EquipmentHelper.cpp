/*
 * Carries out part changes on the car and works out numbers and skins from the fitted parts. A
 * dragged part is merged with the slot's part if possible and swapped otherwise, while SlotAddItem
 * and SlotRemoveItem fit or take off a part by its id; the slots change first, then events are
 * published. Parts that these two push out pass through Discard, which sends board parts back to
 * the board or stash. The sums read the slots afresh on each call and keep no state.
 */
#include "cars/EquipmentHelper.h"

#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipStoreItem.h"
#include "cars/EquipmentEvents.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeEvents.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergePublish.h"
#include "tables/Tables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

const EquipmentComponent* EquipmentOf(const Unit& unit) { return unit.GetComponent<EquipmentComponent>(); }

Item* FittedItem(const EquipSlot& slot) {
    Item* item = slot._item.get();
    return item != nullptr && !item->IsDisposed() && item->Parent() == &slot ? item : nullptr;
}

// Null both for an empty slot and for a part without an equipment row; callers that treat the two
// differently test FittedItem first.
const DocEquipment* FittedRow(const EquipSlot& slot) {
    const Item* item = FittedItem(slot);
    return item == nullptr ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
}

// Calls `each(slot)` for every slot of the car, in slot order.
template <class F>
void ForEachSlot(const Unit& unit, F each) {
    const EquipmentComponent* equipment = EquipmentOf(unit);
    if (equipment == nullptr) return;
    for (const auto& [kind, slot] : equipment->childDict) each(*slot);
}

// The part levels of the base slots, in list order; empty without a unit.
template <class F>
void ForEachBaseLevel(const Unit& unit, F each) {
    const EquipmentComponent* equipment = EquipmentOf(unit);
    for (EquipmentType type : T().TbItemConfig.BaseEquipmentList) {
        const EquipSlot* slot = equipment == nullptr ? nullptr : EquipmentSlotComponentSystem::Get(*equipment, type);
        const DocEquipment* row = slot == nullptr ? nullptr : FittedRow(*slot);
        // An absent slot, an empty one and a part without a row all count as level 0, so each kind
        // in the base list is reported.
        each(row == nullptr ? 0 : row->Level);
    }
}

// The part's own row names the slot, so a part without a row, like a car without equipment, gives
// null.
EquipSlot* SlotOf(const Unit& unit, int32_t itemId) {
    const EquipmentComponent* equipment = EquipmentOf(unit);
    const DocEquipment* row = ItemHelper::GetItemEquipmentDoc(itemId);
    return equipment == nullptr || row == nullptr ? nullptr : EquipmentSlotComponentSystem::Get(*equipment, row->Type);
}

// A replaced or removed part: a store part is gone for good, a board part goes back.
void Discard(const Entity& anyEntity, Item& item) {
    // The order of the tests matters: a store part never reaches ReturnToBoard, and a board part
    // is disposed only when that call reports false.
    if (EquipmentHelper::IsStorePart(item.configId) || !EquipmentHelper::ReturnToBoard(anyEntity, item)) item.Dispose();
}

} // namespace

void EquipmentHelper::OnDrop(EquipSlot& slot, MergeGrid& grid) {
    // Merge leaves both parts in place when it returns false, which is what lets the swap follow.
    // The swap is started here and not waited for.
    if (!Merge(slot, grid)) ExChangeItem(Ref<EquipSlot>(slot), Ref<MergeGrid>(grid)).Coroutine();
}

bool EquipmentHelper::Merge(EquipSlot& slot, MergeGrid& grid) {
    Item* fitted = FittedItem(slot);
    Item* dragged = grid.item.get();
    if (fitted == nullptr || dragged == nullptr || dragged->IsDisposed() || dragged->Parent() != &grid) return false;
    // Read now because the dragged part is removed from its cell before this id is used for the
    // last time.
    const int32_t mergedId = dragged->configId;
    auto [merged, result] = MergeHelper::Merge(*fitted, *dragged);
    if (!merged) return false;
    // A merge line that leaves the slot's kind is a table fault: keep both parts.
    if (!EquipSlotSystem::CanAddItem(slot, result.get())) {
        LogPrinter::Error("EquipmentHelper::Merge: " + std::to_string(mergedId) + " merges into " +
                          std::to_string(result->configId) + ", which does not fit slot " +
                          std::to_string(slot.equipmentType) + "; no merge");
        result->Dispose();
        return false;
    }
    // Both old parts go once the result is known to fit, and the slot is emptied before AddItem,
    // which would otherwise just overwrite the link and leave the old part behind as a child.
    GridSystem::RemoveItem(grid);
    EquipSlotSystem::RemoveItem(slot);
    EquipSlotSystem::AddItem(slot, *result);
    EntityScene* scene = EntitySceneHelper::DomainScene(slot);
    if (scene == nullptr) return true;
    MergePublish::Forget(*scene, EquipmentSlotMergeEvent{Ref<EquipSlot>(slot), Ref<MergeGrid>(grid)});
    if (EntityScene* partScene = EntitySceneHelper::DomainScene(*result)) MergeHelper::CheckHasItem(*partScene, *result, mergedId);
    return true;
}

// Takes its Refs by value, so the coroutine holds its own copies while it waits for the exchange
// event.
KivTask<> EquipmentHelper::ExChangeItem(Ref<EquipSlot> slot, Ref<MergeGrid> grid) {
    if (!EquipSlotSystem::Exchange(*slot, *grid)) co_return;
    EntityScene* scene = EntitySceneHelper::DomainScene(*slot);
    if (scene == nullptr) co_return;
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(*scene))
        if (!GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasEquipWeapon))
            GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasEquipWeapon);
    Ref<EntityScene> sceneRef(*scene);
    // The add event is sent without waiting and the exchange event is awaited, so the task ends
    // after the exchange has been shown.
    MergePublish::ForgetDynamic(*sceneRef, EquipmentSlotItemAddItemEvent{slot});
    KivTask<> shown = MergePublish::Awaited(*sceneRef, EquipmentSlotExchangeEvent{slot, grid});
    co_await std::move(shown);
}

KivTask<> EquipmentHelper::SlotAddItem(Ref<Unit> unit, Ref<Item> item) {
    EquipSlot* slot = SlotOf(*unit, item->configId);
    if (slot == nullptr) {
        LogPrinter::Error("EquipmentHelper::SlotAddItem: the car has no slot for part " + std::to_string(item->configId));
        co_return;
    }
    Item* fitted = FittedItem(*slot);
    if (fitted != nullptr && fitted->configId == item->configId) {
        // The part is on the car already: the copy goes, the car stays as it is.
        item->Dispose();
        co_return;
    }
    if (fitted != nullptr) {
        // The old part is unlinked before it is discarded, and discarded before the new one is
        // linked. A fitted board part replaced by a store part thus goes to a cell or the stash if
        // there is one; a fitted store part is disposed.
        Ref<Item> old = EquipSlotSystem::TakeItem(*slot);
        Discard(*unit, *old);
    }
    if (!EquipSlotSystem::AddItem(*slot, *item)) co_return;
    EntityScene* scene = EntitySceneHelper::DomainScene(*slot);
    if (scene == nullptr) co_return;
    Ref<EntityScene> sceneRef(*scene);
    KivTask<> shown = MergePublish::Awaited(*sceneRef, EquipmentSlotItemAddItemEvent{Ref<EquipSlot>(*slot)});
    co_await std::move(shown);
}

void EquipmentHelper::SlotRemoveItem(Unit& unit, int32_t itemId) {
    EquipSlot* slot = SlotOf(unit, itemId);
    Item* fitted = slot == nullptr ? nullptr : FittedItem(*slot);
    // Another part in the same slot is left alone: removal needs the exact id.
    if (fitted == nullptr || fitted->configId != itemId) return;
    Ref<Item> old = EquipSlotSystem::TakeItem(*slot);
    Discard(unit, *old);
    if (EntityScene* scene = EntitySceneHelper::DomainScene(*slot))
        MergePublish::Forget(*scene, EquipmentSlotItemRemoveEvent{Ref<EquipSlot>(*slot)});
}

std::string EquipmentHelper::GetEquipSlotSkin(const Unit& unit, const EquipSlot& slot, const DocUnit* skinUnit) {
    const Item* fitted = FittedItem(slot);
    if (fitted != nullptr) {
        // A final-form skin unit replaces the look of a fitted frame alone; other fitted parts
        // show their own skin.
        if (slot.Kind() == EquipmentType::Frame && skinUnit != nullptr && skinUnit->IsFinalForm) {
            const DocEquipment* body = ItemHelper::GetItemEquipmentDoc(skinUnit->BaseFrame);
            return body == nullptr ? std::string() : body->SkinPath;
        }
        const DocEquipment* row = ItemHelper::GetItemEquipmentDoc(fitted->configId);
        return row == nullptr ? std::string() : row->SkinPath;
    }
    // An empty slot shows the base part named by the car's own row, whatever skinUnit is. No row,
    // or a base id of 0, gives an empty skin.
    const DocUnit* own = T().TbUnit.GetOrDefault(unit.ConfigId());
    const int32_t baseId = own == nullptr ? 0 : GetUnitBaseEquipItemId(*own, slot.Kind());
    const DocEquipment* base = baseId == 0 ? nullptr : ItemHelper::GetItemEquipmentDoc(baseId);
    return base == nullptr ? std::string() : base->SkinPath;
}

int32_t EquipmentHelper::GetUnitBaseEquipItemId(const DocUnit& row, EquipmentType type) {
    switch (type) {
    case EquipmentType::Frame: return row.BaseFrame;
    case EquipmentType::Engine: return row.BaseEngine;
    case EquipmentType::RearWing: return row.BaseRearWing;
    case EquipmentType::Wheels: return row.BaseWheels;
    case EquipmentType::Roof: return row.BaseRoof;
    case EquipmentType::Exhaust: return row.BaseExhaust;
    case EquipmentType::CarSeat: return row.BaseSeat;
    case EquipmentType::Driver: return row.BaseDriver;
    default: return 0;
    }
}

float EquipmentHelper::GetBaseEquipSumSpeedMul(const Unit& unit) {
    const float mul = T().TbUnitConfig.UnitBaseSpeedMul;
    float sum = 0.0f;
    ForEachSlot(unit, [&](const EquipSlot& slot) {
        if (!slot.IsBaseEquipment()) return;
        // An empty base slot counts 1, the same as level 0. With a multiplier of 1.5, a level 2
        // part gives 2.25, so together with one empty slot the sum is 3.25. A part without a row
        // adds nothing.
        if (FittedItem(slot) == nullptr) {
            sum += 1.0f;
        } else if (const DocEquipment* row = FittedRow(slot)) {
            sum += std::pow(mul, static_cast<float>(row->Level)); // single-precision power
        }
    });
    return sum;
}

float EquipmentHelper::GetEquipSumSpeedMul(const Unit& unit) {
    float sum = 0.0f;
    ForEachSlot(unit, [&](const EquipSlot& slot) {
        // Base slots are left out; OnItemChange uses this sum as its speed factor, and it is 0
        // when no other slot holds a part.
        if (slot.IsBaseEquipment()) return;
        if (const DocEquipment* row = FittedRow(slot)) sum += row->Speed;
    });
    return sum;
}

double EquipmentHelper::GetEquipSumAnimSpeedMul(const Unit& unit) {
    double sum = 0.0;
    ForEachSlot(unit, [&](const EquipSlot& slot) {
        // Slots of both groups take part, but an empty one counts just if it is a base slot. A
        // part with AnimSpeed 1.5 at level 2 gives 2.25, and each empty base slot 1 more.
        if (FittedItem(slot) == nullptr) {
            if (slot.IsBaseEquipment()) sum += 1.0;
        } else if (const DocEquipment* row = FittedRow(slot)) {
            sum += std::pow(static_cast<double>(row->AnimSpeed), static_cast<double>(row->Level));
        }
    });
    return sum;
}

double EquipmentHelper::GetEquipSumRaceSpeedAddValue(const Unit& unit) {
    double sum = 0.0;
    ForEachSlot(unit, [&](const EquipSlot& slot) {
        if (const DocEquipment* row = FittedRow(slot)) sum += static_cast<double>(row->RaceSpeed);
    });
    // Each base slot adds 1 whether or not it is filled. RaceSpeed values of 2 and 0.5 on a car
    // with three base slots give 5.5.
    ForEachSlot(unit, [&](const EquipSlot& slot) {
        if (slot.IsBaseEquipment()) sum += 1.0;
    });
    return sum;
}

int32_t EquipmentHelper::GetActiveFeatureEquipLevel(const Unit* unit) {
    if (unit == nullptr) return 0;
    int32_t sum = 0;
    ForEachBaseLevel(*unit, [&](int32_t level) { sum += level; });
    return sum;
}

int32_t EquipmentHelper::GetMinEquipLevel(const Unit* unit) {
    if (unit == nullptr) return 0;
    int32_t least = INT32_MAX;
    // One empty base slot brings the result down to 0: levels 3, 0 and 5 give 0.
    ForEachBaseLevel(*unit, [&](int32_t level) { least = std::min(least, level); });
    return least;
}

int32_t EquipmentHelper::GetMaxEquipLevel(const Unit* unit) {
    if (unit == nullptr) return 0;
    int32_t most = 0;
    ForEachBaseLevel(*unit, [&](int32_t level) { most = std::max(most, level); });
    return most;
}

bool EquipmentHelper::CheckHasEquip(const Entity& anyEntity, int32_t partId) {
    const Unit* car = UnitHelper::GetMyCar(anyEntity);
    const EquipSlot* slot = car != nullptr ? SlotOf(*car, partId) : nullptr;
    const Item* fitted = slot != nullptr ? slot->GetItem() : nullptr;
    return fitted != nullptr && fitted->configId == partId;
}

bool EquipmentHelper::CheckHasEquip(const EquipStoreItem& item) {
    return CheckHasEquip(item, EquipStoreItemSystem::GetRewardData(item).Param);
}

bool EquipmentHelper::IsStorePart(int32_t itemId) {
    // Decided from the table by each row's first reward, not by how this copy was obtained.
    for (const DocEquipStoreItem& row : T().TbEquipStoreItem.DataList())
        if (!row.Rewards.empty() && row.Rewards.front().Param == itemId) return true;
    return false;
}

bool EquipmentHelper::ReturnToBoard(const Entity& anyEntity, Item& item) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    auto* board = player == nullptr ? nullptr : player->GetComponent<MergeGridComponent>();
    EntityScene* scene = player == nullptr ? nullptr : EntitySceneHelper::DomainScene(*player);
    // Nothing has been moved yet; Discard disposes the part on this answer.
    if (board == nullptr || scene == nullptr) return false;
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*board);
    if (found && GridSystem::AddItem(*grid, &item)) {
        MergePublish::Forget(*scene, MergeGridAddItemEvent{Ref<MergeGrid>(*grid)});
        return true;
    }
    // Reached when no cell is empty or the cell refuses the part; the stash queue takes it then.
    auto* stash = board->GetComponent<ItemStashComponent>();
    if (stash == nullptr) return false;
    ItemStashComponentSystem::ItemEnqueue(*stash, item);
    MergePublish::Forget(*scene, StashAddItemEvent{});
    return true;
}

} // namespace Quarvel
