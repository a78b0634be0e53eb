/*
 * Loads assets, instances and scenes through the platform catalog and keeps each handle in a table
 * until it is released. The asynchronous methods start an operation, await it through WaitFor and
 * then turn a failure into an exception. Since other code can run during a wait, they check the
 * tables or the component again afterwards instead of relying on what they saw before. Destroy
 * gives back what the tables still hold.
 */
#include "ui/assets/AssetCatalogComponent.h"

#include "core/KivQuit.h"
#include "platform/Node.h"

namespace Quarvel {

// Turns a catalog handle into a task. A handle that is null or already done completes it at once,
// but a quit in progress is tested first and wins even then. Success and failure of the handle
// look the same here, so callers check the handle after awaiting.
KivTask<> AssetCatalogComponentSystem::WaitFor(Platform::CatalogHandle handle) {
    KivTask<> task = KivTask<>::Create(true);
    if (KivQuit::IsQuitting()) {
        task.SetException(KivQuit::Exception());
        return task;
    }
    if (handle == nullptr || handle->IsDone()) {
        task.SetResult();
        return task;
    }
    // The quit ends the wait before the catalog fails what is still pending (when it goes, after
    // the game); whichever comes first completes the task.
    KivCancellationToken::Handle quit = KivQuit::Add([done = task.Completer()]() mutable {
        // The handle may have completed the task already, and a task is completed only once; the
        // other callback makes the same test.
        if (!done.IsCompleted()) done.SetException(KivQuit::Exception());
    });
    // Registered after the quit callback because it needs that registration's handle: once the
    // operation is done, the quit callback is removed and does not pile up.
    handle->OnCompleted([done = task.Completer(), quit](Platform::AsyncOperation&) mutable {
        KivQuit::Remove(quit);
        if (!done.IsCompleted()) done.SetResult();
    });
    return task;
}

void AssetCatalogComponentSystem::ThrowIfFailed(const Platform::CatalogHandle& handle) {
    if (handle != nullptr && handle->Failed()) throw std::runtime_error(handle->Error());
}

// True means that a valid handle is held, not that its load has finished or its result is
// non-null. LoadAssetAsync therefore asks PendingHandle first and comes here only when no load is
// running.
bool AssetCatalogComponentSystem::TryGetObject(AssetCatalogComponent& self, int64_t ownerId, const std::string& address,
                                               Platform::Object*& result) {
    result = nullptr;
    auto it = self.handles.find(GetKey(ownerId, address));
    if (it == self.handles.end()) return false;
    if (!Platform::AssetCatalog::IsValid(it->second)) {
        // Erasing the released handle makes room for the next one: AddHandle uses emplace, which
        // keeps an existing entry and would discard the new handle.
        self.handles.erase(it);
        return false;
    }
    result = it->second->Result();
    return true;
}

Platform::CatalogHandle AssetCatalogComponentSystem::PendingHandle(AssetCatalogComponent& self, const AssetHandleKey& key) {
    auto it = self.handles.find(key);
    // Validity is tested before IsDone, so a released handle is not asked for its state.
    if (it == self.handles.end() || !Platform::AssetCatalog::IsValid(it->second) || it->second->IsDone()) return nullptr;
    return it->second;
}

void AssetCatalogComponentSystem::Drop(AssetCatalogComponent& self, const AssetHandleKey& key, const Platform::CatalogHandle& handle) {
    auto it = self.handles.find(key);
    // Several requests can wait on one failed load, and each calls this. The first removes the
    // entry; a later one may find a newer load under the same key, and the comparison keeps that
    // one.
    if (it != self.handles.end() && it->second == handle) self.handles.erase(it);
}

void AssetCatalogComponentSystem::AddHandle(AssetCatalogComponent& self, const AssetHandleKey& key, Platform::CatalogHandle handle) {
    self.handles.emplace(key, std::move(handle));
}

void AssetCatalogComponentSystem::Release(AssetCatalogComponent& self, int64_t ownerId, const std::string& address) {
    auto it = self.handles.find(GetKey(ownerId, address));
    if (it != self.handles.end()) Catalog().Release(it->second);
}

KivTask<Platform::Node*> AssetCatalogComponentSystem::InstantiateAsync(Ref<AssetCatalogComponent> self, std::string address,
                                                                       Platform::Node* parent, bool inWorldSpace) {
    if (address.empty()) co_return nullptr;
    // Remembered before the wait so that a disposal during it shows up as a changed id.
    int64_t instanceId = self->InstanceId();
    Platform::CatalogHandle handle = Catalog().InstantiateAsync(address, parent, inWorldSpace);
    KivTask<> done = WaitFor(handle);
    co_await std::move(done);
    ThrowIfFailed(handle);
    auto* node = handle->ResultAs<Platform::Node>();
    if (node == nullptr) co_return nullptr;
    // A component disposed meanwhile holds nothing more: the instance goes back at once.
    if (self->InstanceId() != instanceId) {
        Catalog().ReleaseInstance(node);
        throw std::runtime_error("the asset catalog component was disposed while '" + address + "' was instantiated");
    }
    // Recorded only once the instance exists, because its id is the key by which ReleaseInstance
    // finds it.
    self->instanceHandles[node->GetInstanceID()] = handle;
    co_return node;
}

void AssetCatalogComponentSystem::ReleaseInstance(AssetCatalogComponent& self, Platform::Node* object) {
    if (object == nullptr) return;
    auto it = self.instanceHandles.find(object->GetInstanceID());
    if (it == self.instanceHandles.end()) return;
    // The entry goes first, so a second release of the same object finds nothing and returns.
    // Objects that were not instantiated through this component are ignored in the same way.
    self.instanceHandles.erase(it);
    // Catalog() needs a host; when it is gone, only the entry is dropped.
    if (Platform::Host::Instance() != nullptr) Catalog().ReleaseInstance(object);
}

void AssetCatalogComponentSystem::ReleaseInstance(AssetCatalogComponent& self, Platform::Component* component) {
    // Liveness is checked before the component is asked for its node.
    if (component != nullptr && component->IsAlive()) ReleaseInstance(self, component->NodePtr());
}

KivTask<Platform::Node*> AssetCatalogComponentSystem::LoadSceneAsync(Ref<AssetCatalogComponent> self, int64_t ownerId, std::string address,
                                                                     Platform::SceneLoadMode mode, bool activateOnLoad) {
    AssetHandleKey key = GetKey(ownerId, address);
    if (self->sceneHandles.count(key) != 0)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + address);
    Platform::CatalogHandle handle = Catalog().LoadSceneAsync(address, mode, activateOnLoad, 100);
    // Stored before the wait, so a second request for the same key throws even while the first is
    // still loading. A failed load removes the entry again, and the key can then be retried.
    self->sceneHandles.emplace(key, handle);
    KivTask<> done = WaitFor(handle);
    co_await std::move(done);
    if (handle->Failed()) {
        auto it = self->sceneHandles.find(key);
        if (it != self->sceneHandles.end() && it->second == handle) self->sceneHandles.erase(it);
        ThrowIfFailed(handle);
    }
    co_return handle->ResultAs<Platform::Node>();
}

// The entry stays until the unload ends, so loading the same key meanwhile still throws. A key
// without a scene is ignored.
KivTask<> AssetCatalogComponentSystem::UnloadSceneAsync(Ref<AssetCatalogComponent> self, int64_t ownerId, std::string address) {
    AssetHandleKey key = GetKey(ownerId, address);
    auto it = self->sceneHandles.find(key);
    if (it == self->sceneHandles.end()) co_return;
    Platform::CatalogHandle scene = it->second;
    Platform::CatalogHandle unload = Catalog().UnloadSceneAsync(scene);
    KivTask<> done = WaitFor(unload);
    co_await std::move(done);
    // The wait may have changed the table and made the old iterator invalid, so the key is looked
    // up afresh and erased only if it still holds this scene.
    auto again = self->sceneHandles.find(key);
    if (again != self->sceneHandles.end() && again->second == scene) self->sceneHandles.erase(again);
    // Thrown after the erase, so even a failed unload frees the key.
    ThrowIfFailed(unload);
}

void AssetCatalogComponentSystem::AssetCatalogComponentAwakeSystem::Awake(AssetCatalogComponent& self) {
    self.handles.clear();
    self.instanceHandles.clear();
    self.sceneHandles.clear();
}

void AssetCatalogComponentSystem::AssetCatalogComponentDestroySystem::Destroy(AssetCatalogComponent& self) {
    Platform::Host* host = Platform::Host::Instance();
    if (host != nullptr) {
        Platform::AssetCatalog& catalog = host->Catalog();
        // Release leaves its entry in the table, so the validity test keeps such a handle from
        // being released twice.
        for (auto& [key, handle] : self.handles)
            if (Platform::AssetCatalog::IsValid(handle)) catalog.Release(handle);
        for (auto& [id, handle] : self.instanceHandles)
            if (Platform::AssetCatalog::IsValid(handle))
                if (auto* node = handle->ResultAs<Platform::Node>()) catalog.ReleaseInstance(node);
        // Loaded scenes go with their component, so none outlives the scene that loaded it.
        for (auto& [key, handle] : self.sceneHandles)
            if (Platform::AssetCatalog::IsValid(handle)) catalog.UnloadSceneAsync(handle);
    }
    // The tables are emptied last, since the loops above need the handles, and also when there is
    // no host to give them back to.
    self.handles.clear();
    self.instanceHandles.clear();
    self.sceneHandles.clear();
}

} // namespace Quarvel
