#include "ui/RegisterUI.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/AssetCatalogComponent.h"
#include "ui/BehaviourPoolObject.h"
#include "ui/GirdScrollView.h"
#include "ui/GridLayoutControl.h"
#include "ui/LoopMenuControl.h"
#include "ui/LoopVerticalScrollView.h"
#include "ui/ManagedAsset.h"
#include "ui/ResourcesComponent.h"
#include "ui/ResourcesReferenceContainer.h"
#include "ui/SceneObjectComponent.h"
#include "ui/SceneObjectLoadComponent.h"
#include "ui/SceneObjectPoolContainer.h"
#include "ui/SceneObjectRefContainer.h"
#include "ui/SceneObjectRefPool.h"

namespace Quarvel {

void RegisterUI(TypeRegistry& r) {
    r.Entity<ResourcesComponent>();
    r.Entity<AssetCatalogComponent>();
    r.System<AssetCatalogComponentSystem::AssetCatalogComponentAwakeSystem>();
    r.System<AssetCatalogComponentSystem::AssetCatalogComponentDestroySystem>();
    r.Entity<SceneObjectPoolContainer>();
    r.System<SceneObjectPoolContainerSystem::SceneObjectPoolContainerAwakeSystem>();
    r.System<SceneObjectPoolContainerSystem::SceneObjectPoolContainerDestroySystem>();
    r.Entity<SceneObjectComponent>();
    r.System<SceneObjectComponentSystem::SceneObjectComponentDestroySystem>();
    r.Entity<SceneObjectLoadComponent>();
    r.System<SceneObjectLoadComponentSystem::SceneObjectLoadComponentDestroySystem>();
    r.Entity<SceneObjectUnloadComponent>();
    r.System<SceneObjectUnloadComponentSystem::SceneObjectUnloadComponentDestroySystem>();
}

void RegisterUIComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ResourcesReferenceContainer>("ResourcesReferenceContainer");
    registry.Register<ManagedAsset>("ManagedAsset").Field("IsFromAssetCatalog", &ManagedAsset::IsFromAssetCatalog);
    registry.Register<BehaviourPoolObject>("BehaviourPoolObject").Field("Key", &BehaviourPoolObject::Key).Field("IsPooled", &BehaviourPoolObject::IsPooled);
    registry.Register<SceneObjectRefContainer>("SceneObjectRefContainer").Field("keys", &SceneObjectRefContainer::keys);
    registry.Register<SceneObjectRefPool>("SceneObjectRefPool").Field("keys", &SceneObjectRefPool::keys);
    LoopVerticalScrollView::Register(registry);
    GirdScrollView::Register(registry);
    LoopMenuControl::Register(registry);
    GridLayoutControl::Register(registry);
}

} // namespace Quarvel
