/*
 * Turns five kinds of game event into petrol experience. The handlers read their amount from the
 * petrol config when the event arrives and pass it with the event's scene to
 * PetrolComponentSystem::AddExpToPlayer, then finish without awaiting anything.
 */
#include "world/PetrolExpHandlers.h"

#include "blocks/items/ItemHelper.h"
#include "core/EntityScene.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

namespace Quarvel {

namespace {

const DocPetrolConfig& Config() { return ItemHelper::LoadedTables().TbPetrolConfig; }

} // namespace

KivTask<> EquipStoreItemClaimEventAddPetrolExp::Run(EntityScene& scene, EquipStoreItemClaimEvent) {
    PetrolComponentSystem::AddExpToPlayer(scene, Config().GainAccessoriesExp);
    co_return;
}

KivTask<> GarageSpotUnlockEventAddPetrolExp::Run(EntityScene& scene, GarageSpotUnlockEvent) {
    PetrolComponentSystem::AddExpToPlayer(scene, Config().GainCarExp);
    co_return;
}

KivTask<> NewMergeItemEventAddPetrolExp::Run(EntityScene& scene, NewMergeItemEvent a) {
    // The amount grows with the level in the equipment row: with a MergeAddExp of 2.5, a level 3
    // part gives 2.5 × 3 = 7.5.
    if (const DocEquipment* row = ItemHelper::GetItemEquipmentDoc(a.itemId))
        PetrolComponentSystem::AddExpToPlayer(scene, Config().MergeAddExp * static_cast<float>(row->Level));
    co_return;
}

KivTask<> StageBreakDifficultyEventAddPetrolExp::Run(EntityScene& scene, StageBreakDifficultyEvent) {
    PetrolComponentSystem::AddExpToPlayer(scene, Config().StageBreakDifficultyExp);
    co_return;
}

KivTask<> StageRepeatEventAddPetrolExp::Run(EntityScene& scene, StageRepeatEvent) {
    PetrolComponentSystem::AddExpToPlayer(scene, Config().StageRepeatExp);
    co_return;
}

} // namespace Quarvel
