#include "ads/PetrolTradeAdItem.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

namespace Quarvel {

bool PetrolTradeAdItemSystem::ClaimReward(PetrolTradeAdItem& self) {
    if (!CanClaimReward(self)) return false;
    const int32_t amount = GetRewardValue(self);
    self.claimedRewardTimes -= 1;
    const int64_t coolDown = static_cast<int64_t>(ItemHelper::LoadedTables().TbStoreConfig.PetrolAdSpawnDuration) * 1000;
    self.restTime = self.hasTimer ? self.restTime + coolDown : coolDown;
    self.hasTimer = true;
    if (PetrolComponent* petrol = PetrolComponentSystem::GetMy(self)) PetrolComponentSystem::AddPetrol(*petrol, amount);
    PublishInDomain(self, PetrolTradeAdItemClaimRewardEvent{});
    return true;
}

} // namespace Quarvel
