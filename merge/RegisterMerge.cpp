#include "merge/RegisterMerge.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "merge/AutoMergeComponent.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeFeatureGates.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/MergeSurpriseRewardComponent.h"
#include "merge/StorageGridComponent.h"
#include "merge/UIMergeNewLevel.h"

namespace Quarvel {

void RegisterMergeSaveFormats() {
    RegisterSaveClasses<MergeGridComponent, MergeGrid, MergeSurpriseRewardComponent, MergeDrawItemComponent,
                        MergeLevelComponent, MergeLevelRewardComponent, ItemStashComponent, StorageGridComponent,
                        StorageGrid, MergeGridGroup>();
}

void RegisterMerge(TypeRegistry& r) {
    r.Entity<MergeGridComponent>();
    r.System<MergeGridComponentSystem::MergeGridComponentAwakeSystem>();
    r.System<MergeGridComponentSystem::MergeGridComponentDeserializeSystemSystem>();
    r.System<MergeGridComponentSystem::MergeGridComponentDestroySystem>();
    r.Entity<MergeGrid>();
    r.System<GridSystem::GridAwakeSystem>();
    r.System<GridSystem::GridDeserializeSystem>();
    r.System<GridSystem::GridDestroySystem>();
    r.Entity<MergeGridGroup>();
    r.System<MergeGridGroupSystem::MergeGridGroupAwakeSystem>();
    r.Entity<MergeLevelComponent>();
    r.System<MergeLevelComponentSystem::MergeLevelComponentAwakeSystem>();
    r.System<MergeLevelComponentSystem::MergeLevelComponentDeserializeSystemSystem>();
    r.Entity<MergeLevelRewardComponent>();
    r.System<MergeLevelRewardComponentSystem::MergeLevelRewardComponentAwakeSystem>();
    r.System<MergeLevelRewardComponentSystem::MergeLevelRewardComponentDeserializeSystem>();
    r.Event<MergeLevelUpEventFeatureActive>();
    r.Entity<MergeDrawItemComponent>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentAwakeSystem>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentDeserializeSystem>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentDestroySystem>();
    r.Entity<AutoMergeComponent>();
    r.System<AutoMergeComponentSystem::AutoMergeComponentDestroySystem>();
    r.Entity<ItemStashComponent>();
    r.System<ItemStashComponentSystem::ItemStashComponentDeserializeSystem>();
    r.System<ItemStashComponentSystem::ItemStashComponentDestroySystem>();
    r.Entity<MergeSurpriseRewardComponent>();
    r.System<MergeSurpriseRewardComponentSystem::MergeSurpriseRewardComponentAwakeSystem>();
    r.System<MergeSurpriseRewardComponentSystem::MergeSurpriseRewardComponentDeserializeSystem>();
    r.System<MergeSurpriseRewardComponentSystem::MergeSurpriseRewardComponentDestroySystem>();
    r.Entity<StorageGridComponent>();
    r.System<StorageGridComponentSystem::StorageGridComponentAwakeSystem>();
    r.System<StorageGridComponentSystem::StorageGridComponentDeserializeSystem>();
    r.System<StorageGridComponentSystem::StorageGridComponentDestroySystem>();
    r.Entity<StorageGrid>();
    r.System<StorageGridSystem::StorageGridAwakeSystem>();
    r.System<StorageGridSystem::StorageGridDeserializeSystem>();
    r.System<StorageGridSystem::StorageGridDestroySystem>();
    r.Attribute<FeatureSweepValueAttribute, MergeLevelSweepValue>(FeatureSweepValue::MergeLevel);
    r.Attribute<FeatureGateOwnerAttribute, MergeLevelRewardFeatureGate>(FeatureGate::MergeLevelReward);
    r.Attribute<FeatureGateOwnerAttribute, MergeAdDrawItemFeatureGate>(FeatureGate::MergeAdDrawItem);
    RegisterMergeNewLevel(r);
    RegisterMergeWindow(r);
    RegisterMergeSaveFormats();
}

} // namespace Quarvel
