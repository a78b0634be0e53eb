#include "ads/InGameStoreComponent.h"

#include "blocks/items/ItemHelper.h"
#include "race/PerfectStartComponent.h"
#include "tables/Tables.h"

namespace Quarvel {

bool InGameStoreComponentSystem::Activate(InGameStoreComponent&, int32_t) { return false; }

void InGameStoreComponentSystem::InGameStoreComponentAwakeSystem::Awake(InGameStoreComponent& self) {
    // The trades, the ad removal and the store's gate join here with the store itself.
    self.AddComponent<PerfectStartComponent>();
}

void InGameStoreComponentSystem::InGameStoreComponentDeserializeSystem::Deserialize(InGameStoreComponent& self) {
    const DocStoreConfig& config = ItemHelper::LoadedTables().TbStoreConfig;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* feature = dynamic_cast<WrapFeatureComponent*>(child)) {
                if (feature->configId == config.UIMainAdGemFeatureId) self.uiMainAdGemFeatureComponent = Ref<WrapFeatureComponent>(*feature);
                if (feature->configId == config.UIMainNoAdFeatureId) self.uiMainNoAdFeatureComponent = Ref<WrapFeatureComponent>(*feature);
            }
    if (self.GetComponent<PerfectStartComponent>() == nullptr) self.AddComponent<PerfectStartComponent>();
}

void InGameStoreComponentSystem::InGameStoreComponentDestroySystem::Destroy(InGameStoreComponent& self) {
    self.uiMainAdGemFeatureComponent = {};
    self.uiMainNoAdFeatureComponent = {};
}

} // namespace Quarvel
