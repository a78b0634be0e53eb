/*
 * Makes the asset entities, their lifecycle systems and the engine behaviours known to two
 * separate registries. RegisterAssets fills the entity side, with awake and destroy systems listed
 * beside the entity they serve. RegisterAssetComponents fills the platform side, tying string
 * names to classes and chosen members.
 */
#include "ui/assets/RegisterAssets.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/assets/ManagedAsset.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/assets/SceneObjectComponent.h"
#include "ui/assets/SceneObjectLoadComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/assets/SceneObjectRefContainer.h"
#include "ui/assets/SceneObjectRefPool.h"

namespace Quarvel {

void RegisterAssets(TypeRegistry& r) {
    // No awake or destroy system goes with this entity; its key table arrives through
    // ResourcesComponentSystem::Init.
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

// Templates refer to these strings, so a class or member can be renamed in code as long as its
// string stays the same.
void RegisterAssetComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ResourcesReferenceContainer>("ResourcesReferenceContainer");
    registry.Register<ManagedAsset>("ManagedAsset").Field("IsFromAssetCatalog", &ManagedAsset::IsFromAssetCatalog);
    // Trans is left out because OnAttached sets it from the node the behaviour sits on.
    registry.Register<BehaviourPoolObject>("BehaviourPoolObject").Field("Key", &BehaviourPoolObject::Key).Field("IsPooled", &BehaviourPoolObject::IsPooled);
    registry.Register<SceneObjectRefContainer>("SceneObjectRefContainer").Field("keys", &SceneObjectRefContainer::keys);
    registry.Register<SceneObjectRefPool>("SceneObjectRefPool").Field("keys", &SceneObjectRefPool::keys);
}

} // namespace Quarvel
