#pragma once
// The resource back-end of the asset facade: maps an asset key to a resource path through the key
// table and loads from the engine's resource folder, caching each path for the component's life.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/AsyncOperation.h"
#include "platform/Host.h"
#include "ui/assets/ResourcesReferenceContainer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

class ResourcesComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(ResourcesComponent)
public:
    // Resource path -> loaded asset; a destroyed asset's handle tests dead.
    std::unordered_map<std::string, Platform::Handle<Platform::Asset>> childDict;
    Platform::Handle<ResourcesReferenceContainer> referenceContainer;
};

class ResourcesComponentSystem {
public:
    static std::optional<std::string> GetPath(const ResourcesComponent& self, const std::string& key);
    // As GetPath, without a copy (valid until the key table changes).
    static const std::string* FindPath(const ResourcesComponent& self, const std::string& key);
    // The cached asset of the path; a missing path logs an error and gives null.
    static Platform::Asset* Get(const ResourcesComponent& self, const std::optional<std::string>& path);
    static bool Add(ResourcesComponent& self, const std::string& path, Platform::Asset* asset);
    static bool Remove(ResourcesComponent& self, const std::string& path);
    // The key's asset: cached, else loaded and cached. A key the table lacks logs
    // "asset key not in key table: K" and gives null; a cached asset of another type gives null.
    static Platform::Asset* Load(ResourcesComponent& self, const std::string& key, Platform::AssetType type);
    template <class T>
    static T* Load(ResourcesComponent& self, const std::string& key) {
        return dynamic_cast<T*>(Load(self, key, Platform::AssetTypeOf<T>()));
    }
    // A copy of the key's template under the parent; a failure logs "Cant Load Key:" plus the key
    // and is rethrown.
    static Platform::Node* Instantiate(ResourcesComponent& self, const std::string& key, Platform::Node* parent);
    // Every asset of the type under the folder (no key, no cache), handed to the callback, then
    // unloaded.
    template <class T>
    static void LoadAll(ResourcesComponent& self, const std::string& folder, const std::function<void(std::vector<T*>&)>& callback) {
        std::vector<Platform::Asset*> assets = LoadAllAssets(self, folder, Platform::AssetTypeOf<T>());
        std::vector<T*> typed;
        for (Platform::Asset* asset : assets) typed.push_back(static_cast<T*>(asset));
        callback(typed);
        UnloadAll(typed);
    }
    // The key's asset by an asynchronous load read at once, as the single value; no cache.
    template <class T>
    static std::vector<T*> LoadAsync(ResourcesComponent& self, const std::string& key) {
        Platform::Asset* asset = LoadUncached(self, key, Platform::AssetTypeOf<T>());
        return {dynamic_cast<T*>(asset)};
    }
    static void ReleaseInstance(ResourcesComponent& self, Platform::Node* object);
    static void UnloadAsset(ResourcesComponent& self, const std::string& key);
    static std::shared_ptr<Platform::AsyncOperation> UnloadUnusedAssets(ResourcesComponent& self);
    static Platform::Object* InstanceIDToObject(ResourcesComponent& self, int64_t instanceId);
    static void LoadScene(ResourcesComponent& self, const std::string& sceneName);
    static void LoadSceneAsync(ResourcesComponent& self, const std::string& sceneName, std::function<void()> completed);
    static std::shared_ptr<Platform::AsyncOperation> UnloadSceneAsync(ResourcesComponent& self, const std::string& sceneName);
    static void Init(ResourcesComponent& self, ResourcesReferenceContainer* container);

private:
    static Platform::AssetStore& Store();
    static std::vector<Platform::Asset*> LoadAllAssets(ResourcesComponent& self, const std::string& folder, Platform::AssetType type);
    static Platform::Asset* LoadUncached(ResourcesComponent& self, const std::string& key, Platform::AssetType type);
    template <class T>
    static void UnloadAll(const std::vector<T*>& assets) {
        for (T* asset : assets) Store().Unload(asset);
    }
};

} // namespace Quarvel
