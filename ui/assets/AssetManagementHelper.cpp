/*
 * Makes instances and gives them back through the back-end component found on the scene.
 * InstantiateAsync stamps its choice on the new node as a ManagedAsset, and the ReleaseInstance
 * overloads without a flag read that stamp, so a caller need not remember the origin. Assets
 * loaded by key are released by owner and key instead.
 */
#include "ui/assets/AssetManagementHelper.h"

#include "platform/Node.h"
#include "ui/assets/ManagedAsset.h"

namespace Quarvel {

ResourcesComponent& AssetManagementHelper::Resources(EntityScene& scene) {
    auto* resources = scene.GetComponent<ResourcesComponent>();
    if (resources == nullptr) throw std::logic_error("the scene " + scene.Name + " has no ResourcesComponent");
    return *resources;
}

AssetCatalogComponent& AssetManagementHelper::Catalog(EntityScene& scene) {
    auto* catalog = scene.GetComponent<AssetCatalogComponent>();
    if (catalog == nullptr) throw std::logic_error("the scene " + scene.Name + " has no AssetCatalogComponent");
    return *catalog;
}

KivTask<Platform::Node*> AssetManagementHelper::InstantiateAsync(Ref<EntityScene> scene, std::string key, Platform::Node* parent,
                                                                 bool useAssetCatalog) {
    Platform::Node* instance = nullptr;
    if (useAssetCatalog) {
        KivTask<Platform::Node*> made = AssetCatalogComponentSystem::InstantiateAsync(Ref<AssetCatalogComponent>(Catalog(*scene)), key, parent, false);
        instance = co_await std::move(made);
    } else {
        instance = ResourcesComponentSystem::Instantiate(Resources(*scene), key, parent);
    }
    if (instance == nullptr) throw std::runtime_error("no instance of '" + key + "' to mark");
    // A mark the template already carries is reused and overwritten, so the flag of this call
    // decides the later release.
    instance->GetOrAddComponent<ManagedAsset>()->IsFromAssetCatalog = useAssetCatalog;
    co_return instance;
}

void AssetManagementHelper::Release(EntityScene& scene, int64_t ownerId, const std::string& key, bool useAssetCatalog) {
    // With the flag off no component is looked up, so a scene without ResourcesComponent does not
    // throw here.
    if (useAssetCatalog) AssetCatalogComponentSystem::Release(Catalog(scene), ownerId, key);
}

void AssetManagementHelper::ReleaseInstance(EntityScene& scene, Platform::Node* object) {
    if (object == nullptr) return;
    auto* mark = object->GetComponent<ManagedAsset>();
    // Without a mark the back-end is unknown, so this throws instead of picking one.
    if (mark == nullptr) throw std::invalid_argument(object->Name() + " was not made by the asset facade (no ManagedAsset)");
    ReleaseInstance(scene, object, mark->IsFromAssetCatalog);
}

void AssetManagementHelper::ReleaseInstance(EntityScene& scene, Platform::Component* component) {
    // NodePtr is reached only on a live component; null or dead ones are ignored.
    if (component != nullptr && component->IsAlive()) ReleaseInstance(scene, component->NodePtr());
}

void AssetManagementHelper::ReleaseInstance(EntityScene& scene, Platform::Node* object, bool useAssetCatalog) {
    if (useAssetCatalog)
        AssetCatalogComponentSystem::ReleaseInstance(Catalog(scene), object);
    else
        ResourcesComponentSystem::ReleaseInstance(Resources(scene), object);
}

} // namespace Quarvel
