#pragma once
// The progress elsewhere in the game that earns petrol experience for the player of the scene.
#include "cars/EquipStoreItem.h"
#include "cars/GarageSpotComponent.h"
#include "core/AEvent.h"
#include "merge/MergeEvents.h"
#include "stages/StageEvents.h"

namespace Quarvel {

class EquipStoreItemClaimEventAddPetrolExp final : public AEvent<EquipStoreItemClaimEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipStoreItemClaimEvent a) override;
};

class GarageSpotUnlockEventAddPetrolExp final : public AEvent<GarageSpotUnlockEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GarageSpotUnlockEvent a) override;
};

// Per part level of the new part; a part without an equipment row earns nothing.
class NewMergeItemEventAddPetrolExp final : public AEvent<NewMergeItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, NewMergeItemEvent a) override;
};

class StageBreakDifficultyEventAddPetrolExp final : public AEvent<StageBreakDifficultyEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StageBreakDifficultyEvent a) override;
};

class StageRepeatEventAddPetrolExp final : public AEvent<StageRepeatEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StageRepeatEvent a) override;
};

} // namespace Quarvel
