/*
 * Creates or finds the gate of the advert draw and passes the condition and the question on to it.
 */
#include "merge/MergeDrawItemComponent.h"

#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

void MergeDrawItemComponentSystem::AdActivate(MergeDrawItemComponent& self, int32_t condition) {
    // After Destroy there is no gate, and the call then does nothing.
    if (self.wrapAdFeatureComponent) WrapFeatureComponentSystem::ActivateOnCondition(*self.wrapAdFeatureComponent, condition);
}

bool MergeDrawItemComponentSystem::IsAdActive(const MergeDrawItemComponent& self) {
    return self.wrapAdFeatureComponent && WrapFeatureComponentSystem::IsActivate(*self.wrapAdFeatureComponent);
}

void MergeDrawItemComponentSystem::MergeDrawItemComponentAwakeSystem::Awake(MergeDrawItemComponent& self) {
    self.currentLowerLevel = 0;
    // The feature id comes from the merge config, the same field that Deserialize uses for a
    // missing gate.
    const int32_t featureId = ItemHelper::LoadedTables().TbMergeConfig.MergeAdDrawItemFeatureId;
    self.wrapAdFeatureComponent = Ref<WrapFeatureComponent>(*self.AddComponent<WrapFeatureComponent>(featureId));
}

void MergeDrawItemComponentSystem::MergeDrawItemComponentDeserializeSystem::Deserialize(MergeDrawItemComponent& self) {
    // Looked up first, so a gate that came with the save is reused and not replaced.
    auto* gate = self.GetComponent<WrapFeatureComponent>();
    // A record saved without its gate gets a closed one.
    if (gate == nullptr)
        gate = self.AddComponent<WrapFeatureComponent>(ItemHelper::LoadedTables().TbMergeConfig.MergeAdDrawItemFeatureId);
    self.wrapAdFeatureComponent = Ref<WrapFeatureComponent>(*gate);
}

} // namespace Quarvel
