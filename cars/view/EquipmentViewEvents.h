#pragma once
// How the car follows a part change: its skin, a part-change animation and the chain back to its
// loop, the exhaust fire, the haptic and sound, the equipment widget; the feature gates after a
// board change; the widget with the world shown or hidden, after a tap and while dragging.
#include "cars/EquipmentEvents.h"
#include "core/AEvent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "world/WorldEvents.h"

namespace Quarvel {

class EquipmentSlotAddItemEventUnitRefresh final : public AEvent<EquipmentSlotItemAddItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotItemAddItemEvent a) override;
};
class EquipmentSlotItemRemoveEventUnitRefresh final : public AEvent<EquipmentSlotItemRemoveEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotItemRemoveEvent a) override;
};
class EquipmentSlotMergeEventUnitRefresh final : public AEvent<EquipmentSlotMergeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotMergeEvent a) override;
};
class EquipmentSlotExchangeEventUnitRefresh final : public AEvent<EquipmentSlotExchangeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotExchangeEvent a) override;
};
class EquipmentSlotMergeEventWrapFeatureActive final : public AEvent<EquipmentSlotMergeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotMergeEvent a) override;
};
class EquipmentSlotExchangeEventWrapFeatureActive final : public AEvent<EquipmentSlotExchangeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotExchangeEvent a) override;
};
class EquipmentSlotAlphaEventViewRefresh final : public AEvent<EquipmentSlotAlphaEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotAlphaEvent a) override;
};
class ShowWorldEventESEquipmentLevelTextRefresh final : public AEvent<ShowWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorldEvent a) override;
};
class HideWorldEventESEquipmentLevelTextRefresh final : public AEvent<HideWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideWorldEvent a) override;
};
class IdleTapFinishEventESEquipmentLevelTextRefresh final : public AEvent<IdleTapFinishEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleTapFinishEvent a) override;
};
class DragDropWatcherESEquipmentLevelTextRefresh final : public IDragDropWatcher {
public:
    void Run(const DragDropArg& arg) override;
};

} // namespace Quarvel
