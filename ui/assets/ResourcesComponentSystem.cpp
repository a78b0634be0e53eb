/*
 * Turns an asset key into a path through the reference container, then serves the asset from
 * childDict or the host's asset store. Init must supply the container first, since without it no
 * key resolves. The cache is filed by path, so keys that resolve to the same path share one asset.
 * Instantiate builds on the cached Load, while LoadAllAssets and LoadUncached go straight to the
 * store. Scene calls and ReleaseInstance go to the host and leave the cache alone.
 */
#include "ui/assets/ResourcesComponent.h"

#include "core/LogPrinter.h"
#include "platform/Node.h"

#include <stdexcept>

namespace Quarvel {

Platform::AssetStore& ResourcesComponentSystem::Store() { return Platform::Host::Get().Assets(); }

std::optional<std::string> ResourcesComponentSystem::GetPath(const ResourcesComponent& self, const std::string& key) {
    // An unset or destroyed container counts as an empty table, so the key is simply not found.
    if (!self.referenceContainer) return std::nullopt;
    return self.referenceContainer->Get(key);
}

const std::string* ResourcesComponentSystem::FindPath(const ResourcesComponent& self, const std::string& key) {
    return self.referenceContainer ? self.referenceContainer->Find(key) : nullptr;
}

Platform::Asset* ResourcesComponentSystem::Get(const ResourcesComponent& self, const std::optional<std::string>& path) {
    if (!path) {
        LogPrinter::Error("ResourcesComponent.Get: the path is null");
        return nullptr;
    }
    auto it = self.childDict.find(*path);
    // Null means either that the path was not cached or that its asset has since been destroyed.
    return it == self.childDict.end() ? nullptr : it->second.Get();
}

bool ResourcesComponentSystem::Add(ResourcesComponent& self, const std::string& path, Platform::Asset* asset) {
    // emplace keeps an existing entry, even one whose asset is dead, and the result is then false.
    return self.childDict.emplace(path, asset).second;
}

bool ResourcesComponentSystem::Remove(ResourcesComponent& self, const std::string& path) { return self.childDict.erase(path) != 0; }

Platform::Asset* ResourcesComponentSystem::Load(ResourcesComponent& self, const std::string& key, Platform::AssetType type) {
    const std::string* path = FindPath(self, key);
    if (path == nullptr) {
        LogPrinter::Error("asset key not in key table: " + key);
        return nullptr;
    }
    auto it = self.childDict.find(*path);
    Platform::Asset* cached = it == self.childDict.end() ? nullptr : it->second.Get();
    // The cache holds one asset per path whatever its type: with a text cached, asking for a
    // template at that path gives null and does not reload.
    if (cached != nullptr) return cached->Type() == type ? cached : nullptr;
    Platform::Asset* asset = Store().Load(*path, type);
    // A destroyed asset's entry gives way to the fresh load.
    self.childDict[*path] = asset;
    // A null result is stored too, but it counts as not cached above, so the next call tries the
    // store again.
    return asset;
}

Platform::Node* ResourcesComponentSystem::Instantiate(ResourcesComponent& self, const std::string& key, Platform::Node* parent) {
    try {
        auto* tpl = Load<Platform::Template>(self, key);
        // Load reports failure by null; throwing here sends it through the catch below with the
        // store's own exceptions. A key missing from the table is therefore logged twice, by Load
        // and by the catch.
        if (tpl == nullptr) throw std::runtime_error("no template for the asset key '" + key + "'");
        return Store().Instantiate(*tpl, parent);
    } catch (...) {
        LogPrinter::Error("Cant Load Key:" + key);
        throw;
    }
}

std::vector<Platform::Asset*> ResourcesComponentSystem::LoadAllAssets(ResourcesComponent&, const std::string& folder, Platform::AssetType type) {
    return Store().LoadAll(folder, type);
}

Platform::Asset* ResourcesComponentSystem::LoadUncached(ResourcesComponent& self, const std::string& key, Platform::AssetType type) {
    std::optional<std::string> path = GetPath(self, key);
    // Unlike Load, a missing key throws here, so LoadAsync never returns a null that stands for an
    // unknown key.
    if (!path) throw std::runtime_error("asset key not in key table: " + key);
    auto request = Store().LoadAsync(*path, type);
    return request->asset();
}

void ResourcesComponentSystem::ReleaseInstance(ResourcesComponent&, Platform::Node* object) {
    // Null and already destroyed nodes are ignored, so a second release of a destroyed instance
    // has no effect while its memory is still valid.
    if (object != nullptr && object->IsAlive()) Platform::Host::Get().Destroy(object);
}

void ResourcesComponentSystem::UnloadAsset(ResourcesComponent& self, const std::string& key) {
    std::optional<std::string> path = GetPath(self, key);
    // The asset is read before Remove, because the cache entry is the only source of the pointer
    // to unload. For an unknown key Get logs an error and gives null.
    Platform::Asset* asset = Get(self, path);
    if (path) Remove(self, *path);
    Store().Unload(asset);
}

std::shared_ptr<Platform::AsyncOperation> ResourcesComponentSystem::UnloadUnusedAssets(ResourcesComponent&) {
    auto op = std::make_shared<Platform::AsyncOperation>();
    Store().UnloadUnusedAssets();
    // The store call has returned by now, so the operation is handed out already complete; it
    // exists for callers that expect something to wait on.
    op->Complete();
    return op;
}

Platform::Object* ResourcesComponentSystem::InstanceIDToObject(ResourcesComponent&, int64_t instanceId) {
    return Platform::Object::FindInstance(instanceId);
}

void ResourcesComponentSystem::LoadScene(ResourcesComponent&, const std::string& sceneName) {
    // The host loads scenes at its next frame step; nothing of the game waits for it.
    Platform::Host::Get().LoadScene(sceneName);
}

void ResourcesComponentSystem::LoadSceneAsync(ResourcesComponent&, const std::string& sceneName, std::function<void()> completed) {
    // The callback moves into the handler because it must outlive this call; an empty one is
    // allowed and skipped.
    Platform::Host::Get().LoadScene(sceneName)->OnCompleted([completed = std::move(completed)](Platform::AsyncOperation&) {
        if (completed) completed();
    });
}

std::shared_ptr<Platform::AsyncOperation> ResourcesComponentSystem::UnloadSceneAsync(ResourcesComponent&, const std::string& sceneName) {
    Platform::Host& host = Platform::Host::Get();
    // Unloading means destroying the scene's root nodes; the returned operation is complete before
    // the caller sees it.
    for (Platform::Node* root : host.Roots(sceneName)) host.Destroy(root);
    auto op = std::make_shared<Platform::AsyncOperation>();
    op->Complete();
    return op;
}

void ResourcesComponentSystem::Init(ResourcesComponent& self, ResourcesReferenceContainer* container) { self.referenceContainer = container; }

} // namespace Quarvel
