/*
 * Puts together the store's parts for a new save, finds its two extra gates again after a load,
 * and opens the store's own gate. That gate is a component of the store, while the extra ones are
 * children, so the two kinds are looked up in different ways. Opening runs from the feature sweep
 * through Check to Activate, whose event makes the main screen refresh its no-ads button.
 */
#include "ads/InGameStoreComponent.h"

#include "ads/AdTicketTradeComponent.h"
#include "ads/GemTradeComponent.h"
#include "ads/PetrolTradeComponent.h"
#include "ads/RemoveAdComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "core/EntityScene.h"
#include "race/PerfectStartComponent.h"
#include "tables/Tables.h"
#include "world/window/UIMain.h"

namespace Quarvel {

WrapFeatureComponent* InGameStoreComponentSystem::GetFeature(const InGameStoreComponent& self) {
    return self.GetComponent<WrapFeatureComponent>();
}

bool InGameStoreComponentSystem::IsActivate(const InGameStoreComponent& self) {
    const WrapFeatureComponent* feature = GetFeature(self);
    return feature != nullptr && WrapFeatureComponentSystem::IsActivate(*feature);
}

bool InGameStoreComponentSystem::Activate(InGameStoreComponent& self, int32_t condition) {
    WrapFeatureComponent* feature = GetFeature(self);
    // A store without a gate and a gate that does not open on this call give the same false, so
    // later sweeps publish nothing more.
    if (feature == nullptr || !WrapFeatureComponentSystem::ActivateOnCondition(*feature, condition)) return false;
    PublishInDomain(self, InGameStoreFeatureActiveEvent{});
    return true;
}

void InGameStoreComponentSystem::InGameStoreComponentAwakeSystem::Awake(InGameStoreComponent& self) {
    self.AddComponent<RemoveAdComponent>();
    self.AddComponent<GemTradeComponent>();
    self.AddComponent<PetrolTradeComponent>();
    self.AddComponent<AdTicketTradeComponent>();
    self.AddComponent<PerfectStartComponent>();
    // The id comes from the loaded tables, so they must be ready before a store is created.
    // GetFeature later finds this gate by type alone.
    self.AddComponent<WrapFeatureComponent>(ItemHelper::LoadedTables().TbStoreConfig.StoreFeatureId);
}

void InGameStoreComponentSystem::InGameStoreComponentDeserializeSystem::Deserialize(InGameStoreComponent& self) {
    const DocStoreConfig& config = ItemHelper::LoadedTables().TbStoreConfig;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* feature = dynamic_cast<WrapFeatureComponent*>(child)) {
                // The gates share one class, so only the config id tells them apart; a child gate
                // with another id is passed over.
                if (feature->configId == config.UIMainAdGemFeatureId) self.uiMainAdGemFeatureComponent = Ref<WrapFeatureComponent>(*feature);
                if (feature->configId == config.UIMainNoAdFeatureId) self.uiMainNoAdFeatureComponent = Ref<WrapFeatureComponent>(*feature);
            }
    if (self.GetComponent<PerfectStartComponent>() == nullptr) self.AddComponent<PerfectStartComponent>();
}

void InGameStoreComponentSystem::InGameStoreComponentDestroySystem::Destroy(InGameStoreComponent& self) {
    // Only the links are emptied here; the gates they point to are children of the store.
    self.uiMainAdGemFeatureComponent = {};
    self.uiMainNoAdFeatureComponent = {};
}

void InGameStoreFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    if (auto* store = sweep.clientScene.GetComponent<InGameStoreComponent>()) InGameStoreComponentSystem::Activate(*store, value);
}

KivTask<> InGameStoreFeatureActiveEventUIMainRefresh::Run(EntityScene& scene, InGameStoreFeatureActiveEvent) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::RefreshNoAd(*main);
    co_return;
}

} // namespace Quarvel
