#include "merge/RegisterMerge.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeFeatureGates.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"

namespace Quarvel {

void RegisterMergeSaveFormats() {
    RegisterSaveClasses<MergeGridComponent, MergeGrid, MergeGridGroup, MergeLevelComponent, MergeDrawItemComponent>();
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
    r.Entity<MergeDrawItemComponent>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentAwakeSystem>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentDeserializeSystem>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentDestroySystem>();
    r.Attribute<FeatureSweepValueAttribute, MergeLevelSweepValue>(FeatureSweepValue::MergeLevel);
    r.Attribute<FeatureGateOwnerAttribute, MergeAdDrawItemFeatureGate>(FeatureGate::MergeAdDrawItem);
    RegisterMergeSaveFormats();
}

} // namespace Quarvel
