#include "stages/Stage.h"

#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

namespace Quarvel {

const DocStage& Stage::DocData() const { return ItemHelper::LoadedTables().TbStage.Get(configId); }

int32_t StageSystem::GetCost(const Stage& self) {
    size_t index = 0;
    switch (self.DocData().StageType) {
    case StageType::Pro:
        index = 1;
        break;
    case StageType::Elite:
        index = 2;
        break;
    case StageType::Inferno:
        index = 3;
        break;
    default:
        return 0;
    }
    const std::vector<int32_t>& costs = ItemHelper::LoadedTables().TbStageConfig.StagePhysical;
    return index < costs.size() ? costs[index] : 0;
}

bool StageSystem::Cost(Stage& self) {
    const int32_t cost = GetCost(self);
    if (cost <= 0) return true;
    Unit* player = UnitHelper::GetMyUnit(self);
    auto* petrol = player == nullptr ? nullptr : player->GetComponent<PetrolComponent>();
    return petrol != nullptr && PetrolComponentSystem::Use(*petrol, cost);
}

} // namespace Quarvel
