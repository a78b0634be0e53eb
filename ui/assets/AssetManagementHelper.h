#pragma once
// The asset facade: every view, window and widget loads and instantiates through it. The flag
// picks the back-end of the given scene: the resource back-end (ResourcesComponent, completes
// inside the call) or the asset catalog (AssetCatalogComponent). It never falls back from one to
// the other.
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/assets/ResourcesComponent.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Platform {
class Component;
class Node;
} // namespace Platform

namespace Quarvel {

class AssetManagementHelper {
public:
    // A key the key table lacks faults the task with "asset key not in key table: K".
    template <class T>
    static KivTask<T*> LoadAssetAsync(Ref<EntityScene> scene, int64_t ownerId, std::string key, bool useAssetCatalog);
    // A new instance under the parent, marked with ManagedAsset.
    static KivTask<Platform::Node*> InstantiateAsync(Ref<EntityScene> scene, std::string key, Platform::Node* parent, bool useAssetCatalog);
    // The resource back-end keeps its cache: nothing happens there.
    static void Release(EntityScene& scene, int64_t ownerId, const std::string& key, bool useAssetCatalog);
    // By the instance's ManagedAsset mark.
    static void ReleaseInstance(EntityScene& scene, Platform::Node* object);
    static void ReleaseInstance(EntityScene& scene, Platform::Component* component);
    // By the flag; the mark is not read.
    static void ReleaseInstance(EntityScene& scene, Platform::Node* object, bool useAssetCatalog);

    static ResourcesComponent& Resources(EntityScene& scene);
    static AssetCatalogComponent& Catalog(EntityScene& scene);
};

template <class T>
KivTask<T*> AssetManagementHelper::LoadAssetAsync(Ref<EntityScene> scene, int64_t ownerId, std::string key, bool useAssetCatalog) {
    if (useAssetCatalog) {
        KivTask<T*> load = AssetCatalogComponentSystem::LoadAssetAsync<T>(Ref<AssetCatalogComponent>(Catalog(*scene)), ownerId, key);
        co_return co_await std::move(load);
    }
    ResourcesComponent& resources = Resources(*scene);
    T* asset = ResourcesComponentSystem::Load<T>(resources, key);
    if (asset == nullptr && !ResourcesComponentSystem::GetPath(resources, key)) throw std::runtime_error("asset key not in key table: " + key);
    co_return asset;
}

} // namespace Quarvel
