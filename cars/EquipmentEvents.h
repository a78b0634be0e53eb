#pragma once
// What a slot change tells the car's views, the refit window, the garage, guides and quests.
#include "cars/EquipmentComponent.h"
#include "core/Ref.h"
#include "merge/MergeGrid.h"

namespace Quarvel {

// A part fitted: awaited on the entity bus by the store, on the dynamic bus by a board exchange.
struct EquipmentSlotItemAddItemEvent {
    Ref<EquipSlot> data;
};
// A store part taken off.
struct EquipmentSlotItemRemoveEvent {
    Ref<EquipSlot> data;
};
// A board part merged onto the slot; `mergeGrid` is the cell it was dragged from.
struct EquipmentSlotMergeEvent {
    Ref<EquipSlot> equipSlot;
    Ref<MergeGrid> mergeGrid;
};
// A board part swapped with the slot's; awaited.
struct EquipmentSlotExchangeEvent {
    Ref<EquipSlot> equipSlot;
    Ref<MergeGrid> mergeGrid;
};
// The refit window switched pages: the car is drawn with that page's slot opaque.
struct EquipmentSlotAlphaEvent {};

} // namespace Quarvel
