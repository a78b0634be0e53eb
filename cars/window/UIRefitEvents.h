#pragma once
// What redraws the refit window's cards while it stays on one page: slot changes, claims, a
// garage spot unlock, gems, and money (only the cards whose affordability changed).
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "cars/EquipStoreItem.h"
#include "cars/EquipmentEvents.h"
#include "cars/GarageSpotComponent.h"
#include "core/AEvent.h"

namespace Quarvel {

class EquipmentSlotItemAddItemEventUIRefitRefresh final : public AEvent<EquipmentSlotItemAddItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotItemAddItemEvent a) override;
};
class EquipmentSlotItemRemoveEventUIRefitRefresh final : public AEvent<EquipmentSlotItemRemoveEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipmentSlotItemRemoveEvent a) override;
};
class EquipStoreItemClaimEventRefreshUIRefitStore final : public AEvent<EquipStoreItemClaimEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipStoreItemClaimEvent a) override;
};
class GarageSpotUnlockEventRefreshUIRefit final : public AEvent<GarageSpotUnlockEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GarageSpotUnlockEvent a) override;
};
class NumericWatcherUIRefitRefresh final : public INumericWatcher {
public:
    void Run(const NumericChange& change) override;
};
class MoneyRefreshEventUIRefitRefresh final : public AEvent<MoneyRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MoneyRefreshEvent a) override;
};

} // namespace Quarvel
