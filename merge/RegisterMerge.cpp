/*
 * Tells the type registry about the merge board's entities, their lifecycle systems, event
 * handlers, attributes and widget views, and registers the classes that can be saved.
 * RegisterMerge is the entry point and ends by calling the narrower registration functions, the
 * save formats last. An entity and each of its systems are registered by separate calls, so a new
 * class needs a line for itself and one for each system, and a saved class also needs a place in
 * RegisterMergeSaveFormats.
 */
#include "merge/RegisterMerge.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "merge/dormant/AutoMergeComponent.h"
#include "merge/view/ESBoxBtn.h"
#include "merge/view/ESChest.h"
#include "merge/view/ESRecycleBin.h"
#include "merge/view/ESRecycleBinBtn.h"
#include "merge/view/ESStorageGrid.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeFeatureGates.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/MergeSurpriseRewardComponent.h"
#include "merge/StorageGridComponent.h"
#include "merge/window/UIMergeNewLevel.h"
#include "merge/window/UILackOfGrid.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

// Needs no registry, so it can also be called without registering the entities and systems. Of the
// entities that RegisterMerge names itself, AutoMergeComponent is the one absent here. A new saved
// class belongs in this list as well as in RegisterMerge.
void RegisterMergeSaveFormats() {
    RegisterSaveClasses<MergeGridComponent, MergeGrid, MergeSurpriseRewardComponent, MergeDrawItemComponent,
                        MergeLevelComponent, MergeLevelRewardComponent, ItemStashComponent, StorageGridComponent,
                        StorageGrid, MergeGridGroup>();
}

namespace {

// The full-board window, the gift box and the widgets no window creates.
void RegisterLackOfGridAndBoxes(TypeRegistry& r) {
    // The window takes three registrations: the entity, its view and its event handler. The last
    // two carry the same window name and have to be renamed together.
    r.Entity<UILackOfGrid>();
    RegisterWindowView<UILackOfGridViewComponent>(r, "UI_LackOfGrid");
    r.Attribute<AUIEventAttribute, UILackOfGridEventHandler>(UILackOfGrid::StaticType(), "UI_LackOfGrid");
    // Of the widgets here, this one alone is given an object path.
    RegisterWidgetView<ESBoxBtn, ESBoxBtnViewComponent>(r, "ui/objects/ES_BoxBtn");
    // Destroy systems are registered apart from the widget views; here ESBoxBtn and ESStorageGrid
    // have one.
    r.System<ESBoxBtnSystem::ESBoxBtnDestroySystem>();
    RegisterWidgetView<ESChest, ESChestViewComponent>(r);
    RegisterWidgetView<ESRecycleBin, ESRecycleBinViewComponent>(r);
    RegisterWidgetView<ESRecycleBinBtn, ESRecycleBinBtnViewComponent>(r);
    RegisterWidgetView<ESStorageGrid, ESStorageGridViewComponent>(r);
    r.System<ESStorageGridSystem::ESStorageGridDestroySystem>();
}

} // namespace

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
    // The group gets an awake system alone, unlike the board and its cells, which also have
    // systems for load and destruction.
    r.System<MergeGridGroupSystem::MergeGridGroupAwakeSystem>();
    r.Entity<MergeLevelComponent>();
    r.System<MergeLevelComponentSystem::MergeLevelComponentAwakeSystem>();
    // Awake prepares a new component and Deserialize a loaded one. Without this line a loaded
    // component would not have its level limit set again or a missing level block added.
    r.System<MergeLevelComponentSystem::MergeLevelComponentDeserializeSystemSystem>();
    r.Entity<MergeLevelRewardComponent>();
    r.System<MergeLevelRewardComponentSystem::MergeLevelRewardComponentAwakeSystem>();
    r.System<MergeLevelRewardComponentSystem::MergeLevelRewardComponentDeserializeSystem>();
    // Connects the event published by AfterLevelUp to the reward gate; without it, reaching a
    // level would neither try the gate through this handler nor add to the income's level-up
    // count.
    r.Event<MergeLevelUpEventFeatureActive>();
    r.Entity<MergeDrawItemComponent>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentAwakeSystem>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentDeserializeSystem>();
    r.System<MergeDrawItemComponentSystem::MergeDrawItemComponentDestroySystem>();
    r.Entity<AutoMergeComponent>();
    // Destruction is the sole lifecycle step registered for this entity.
    r.System<AutoMergeComponentSystem::AutoMergeComponentDestroySystem>();
    r.Entity<ItemStashComponent>();
    // No awake system is registered for the stash, just load and destruction.
    r.System<ItemStashComponentSystem::ItemStashComponentDeserializeSystem>();
    r.System<ItemStashComponentSystem::ItemStashComponentDestroySystem>();
    r.Entity<MergeSurpriseRewardComponent>();
    r.System<MergeSurpriseRewardComponentSystem::MergeSurpriseRewardComponentAwakeSystem>();
    // This is what gives a loaded component its counter back, because the Ref to it is not saved.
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
    // These attributes bind a class to an enum value instead of a name, so each class has to be
    // paired with the value it serves.
    r.Attribute<FeatureSweepValueAttribute, MergeLevelSweepValue>(FeatureSweepValue::MergeLevel);
    r.Attribute<FeatureGateOwnerAttribute, MergeLevelRewardFeatureGate>(FeatureGate::MergeLevelReward);
    r.Attribute<FeatureGateOwnerAttribute, MergeAdDrawItemFeatureGate>(FeatureGate::MergeAdDrawItem);
    RegisterMergeNewLevel(r);
    RegisterMergeWindow(r);
    RegisterLackOfGridAndBoxes(r);
    // Included here so that a caller of RegisterMerge gets the save formats without a second call.
    RegisterMergeSaveFormats();
}

} // namespace Quarvel
