#pragma once
// The asset-catalog back-end of the asset facade: loads by address through the platform's asset
// catalog and keeps the handles, per (owner, address), per instance and per loaded scene.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/AssetCatalog.h"
#include "platform/Host.h"
#include "ui/assets/AssetHandleKey.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class Component;
class Node;
} // namespace Platform

namespace Quarvel {

class AssetCatalogComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(AssetCatalogComponent)
public:
    std::unordered_map<AssetHandleKey, Platform::CatalogHandle, AssetHandleKeyHash> handles;
    std::unordered_map<int64_t, Platform::CatalogHandle> instanceHandles; // by instance id
    std::unordered_map<AssetHandleKey, Platform::CatalogHandle, AssetHandleKeyHash> sceneHandles;
};

class AssetCatalogComponentSystem {
public:
    // The held asset of (owner, address), else a new load whose handle is held. A request made while
    // the first load of its key runs waits for that load. A failed load faults the task and its
    // handle is dropped, so the next request loads again.
    template <class T>
    static KivTask<T*> LoadAssetAsync(Ref<AssetCatalogComponent> self, int64_t ownerId, std::string address);
    template <class T>
    static bool TryGetAsset(AssetCatalogComponent& self, int64_t ownerId, const std::string& address, T*& asset) {
        Platform::Object* result = nullptr;
        bool found = TryGetObject(self, ownerId, address, result);
        asset = dynamic_cast<T*>(result);
        return found;
    }
    static void AddHandle(AssetCatalogComponent& self, const AssetHandleKey& key, Platform::CatalogHandle handle);
    static AssetHandleKey GetKey(int64_t ownerId, const std::string& address) { return {ownerId, address}; }
    // Releases the kept handle; the entry stays until the next lookup finds it invalid.
    static void Release(AssetCatalogComponent& self, int64_t ownerId, const std::string& address);
    // An empty address gives no instance.
    static KivTask<Platform::Node*> InstantiateAsync(Ref<AssetCatalogComponent> self, std::string address, Platform::Node* parent,
                                                     bool inWorldSpace);
    static void ReleaseInstance(AssetCatalogComponent& self, Platform::Node* object);
    static void ReleaseInstance(AssetCatalogComponent& self, Platform::Component* component);
    // Throws std::invalid_argument when the (owner, address) has a scene already.
    static KivTask<Platform::Node*> LoadSceneAsync(Ref<AssetCatalogComponent> self, int64_t ownerId, std::string address,
                                                   Platform::SceneLoadMode mode, bool activateOnLoad);
    static KivTask<> UnloadSceneAsync(Ref<AssetCatalogComponent> self, int64_t ownerId, std::string address);
    // Every asset of the label, handed to the callback; the handle is released right after.
    template <class T>
    static KivTask<> LoadAssetsAsyncHandle(Ref<AssetCatalogComponent> self, std::string label, std::function<void(std::vector<T*>&)> callback);

    // Completes when the handle does (failed or not). The quit ends it first, with
    // KivQuit::Cancelled, so the routine awaiting it stops there.
    static KivTask<> WaitFor(Platform::CatalogHandle handle);
    // The handle's failure as an exception, if it failed.
    static void ThrowIfFailed(const Platform::CatalogHandle& handle);

    class AssetCatalogComponentAwakeSystem final : public AwakeSystem<AssetCatalogComponent> {
    protected:
        void Awake(AssetCatalogComponent& self) override;
    };
    class AssetCatalogComponentDestroySystem final : public DestroySystem<AssetCatalogComponent> {
    protected:
        void Destroy(AssetCatalogComponent& self) override;
    };

private:
    static Platform::AssetCatalog& Catalog() { return Platform::Host::Get().Catalog(); }
    static bool TryGetObject(AssetCatalogComponent& self, int64_t ownerId, const std::string& address, Platform::Object*& result);
    // The held handle of the key when its load still runs, else null.
    static Platform::CatalogHandle PendingHandle(AssetCatalogComponent& self, const AssetHandleKey& key);
    // Drops the key's handle if it is still this one.
    static void Drop(AssetCatalogComponent& self, const AssetHandleKey& key, const Platform::CatalogHandle& handle);
};

template <class T>
KivTask<T*> AssetCatalogComponentSystem::LoadAssetAsync(Ref<AssetCatalogComponent> self, int64_t ownerId, std::string address) {
    AssetHandleKey key = GetKey(ownerId, address);
    Platform::CatalogHandle handle = PendingHandle(*self, key);
    if (handle == nullptr) {
        T* held = nullptr;
        if (TryGetAsset<T>(*self, ownerId, address, held)) co_return held;
        handle = Catalog().LoadAssetAsync(address, Platform::AssetTypeOf<T>());
        AddHandle(*self, key, handle);
    }
    KivTask<> done = WaitFor(handle);
    co_await std::move(done);
    if (handle->Failed()) {
        Drop(*self, key, handle);
        ThrowIfFailed(handle);
    }
    co_return handle->ResultAs<T>();
}

template <class T>
KivTask<> AssetCatalogComponentSystem::LoadAssetsAsyncHandle(Ref<AssetCatalogComponent> self, std::string label,
                                                             std::function<void(std::vector<T*>&)> callback) {
    (void)self;
    Platform::CatalogHandle handle = Catalog().LoadAssetsAsync(label, Platform::AssetTypeOf<T>());
    KivTask<> done = WaitFor(handle);
    co_await std::move(done);
    ThrowIfFailed(handle);
    std::vector<T*> assets;
    for (Platform::Asset* asset : handle->Results()) assets.push_back(static_cast<T*>(asset));
    if (callback) callback(assets);
    Catalog().Release(handle);
}

} // namespace Quarvel
