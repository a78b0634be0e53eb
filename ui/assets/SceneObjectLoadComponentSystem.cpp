/*
 * Obtains a scene object in one of five modes, hands it to the owning SceneObjectComponent, and
 * returns it in the same mode when the entity goes. Load records the key and mode, awaits Obtain
 * and stores the object on the owner; the load component's Destroy reads it back from there and
 * calls GiveBack. The unload component loads nothing: it is told the mode, key and object, and its
 * Destroy ends in the same GiveBack. Obtain and GiveBack must stay paired mode by mode, or an
 * object goes to a holder that did not make it.
 */
#include "ui/assets/SceneObjectLoadComponent.h"

#include "core/EntitySceneHelper.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/assets/SceneObjectComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/assets/SceneObjectRefContainer.h"

#include <stdexcept>

namespace Quarvel {

// Both handles point at the same node; the unload component later reads Trans as its anchor for
// the Ref mode.
void SceneObjectComponentSystem::Load(SceneObjectComponent& self, Platform::Node* sceneObject) {
    self.SceneObject = sceneObject;
    self.Trans = sceneObject;
}

void SceneObjectComponentSystem::SceneObjectComponentDestroySystem::Destroy(SceneObjectComponent& self) {
    self.SceneObject.Reset();
    self.Trans.Reset();
}

namespace {
// A SceneObjectRefContainer passes its own node as the parent of what it instantiates, so the way
// back to it is one step up. An instance moved under another node no longer leads there.
SceneObjectRefContainer& RefContainerAbove(Platform::Node* node) {
    Platform::Node* parent = node != nullptr ? node->Parent() : nullptr;
    auto* container = parent != nullptr ? parent->GetComponent<SceneObjectRefContainer>() : nullptr;
    if (container == nullptr) throw std::logic_error("no SceneObjectRefContainer on the parent of the object");
    return *container;
}

[[noreturn]] void BadMode() { throw std::out_of_range("loadMode"); }
} // namespace

// The key and the parent handle live in the coroutine frame, so they do not depend on the caller's
// variables while the load is suspended.
KivTask<Platform::Node*> SceneObjectLoadComponentSystem::Obtain(Ref<EntityScene> scene, SceneObjectLoadMode mode, std::string key,
                                                                Platform::Handle<Platform::Node> parent) {
    switch (mode) {
    case SceneObjectLoadMode::ResPool:
    case SceneObjectLoadMode::CatalogPool: {
        auto* pool = scene->GetComponent<SceneObjectPoolContainer>();
        if (pool == nullptr) throw std::logic_error("the scene " + scene->Name + " has no SceneObjectPoolContainer");
        KivTask<Platform::Node*> fetch = SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer>(*pool), key, parent.Get(), false);
        Platform::Node* object = co_await std::move(fetch);
        object->SetActive(true);
        co_return object;
    }
    case SceneObjectLoadMode::Ref: {
        // Here the container sits on the given parent itself; on the way back RefContainerAbove
        // starts from the object and goes up one level.
        auto* container = parent ? parent->GetComponent<SceneObjectRefContainer>() : nullptr;
        if (container == nullptr) throw std::logic_error("no SceneObjectRefContainer on the parent for " + key);
        KivTask<Platform::Node*> made = container->InstantiateAsync(key);
        co_return co_await std::move(made);
    }
    case SceneObjectLoadMode::Res:
    case SceneObjectLoadMode::Catalog: {
        KivTask<Platform::Node*> made = AssetManagementHelper::InstantiateAsync(scene, key, parent.Get(), mode == SceneObjectLoadMode::Catalog);
        co_return co_await std::move(made);
    }
    }
    BadMode();
}

void SceneObjectLoadComponentSystem::GiveBack(EntityScene* scene, SceneObjectLoadMode mode, const std::string& path, Platform::Node* object,
                                              Platform::Node* refAnchor) {
    if (object == nullptr || !object->IsAlive()) {
        // A null or dead object leaves nothing to return, but a bad mode still throws: 7 gives
        // out_of_range with or without an object.
        if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 4) BadMode();
        return;
    }
    switch (mode) {
    case SceneObjectLoadMode::ResPool:
    case SceneObjectLoadMode::CatalogPool: {
        auto* pool = scene != nullptr ? scene->GetComponent<SceneObjectPoolContainer>() : nullptr;
        // If the pool went before the object there is no stack to return to, so the host destroys
        // the object; without a host nothing happens.
        if (pool != nullptr && !pool->IsDisposed())
            SceneObjectPoolContainerSystem::Recycle(*pool, object);
        else if (Platform::Host* host = Platform::Host::Instance())
            host->Destroy(object);
        return;
    }
    case SceneObjectLoadMode::Ref: RefContainerAbove(refAnchor).ReleaseInstance(path, object); return;
    case SceneObjectLoadMode::Res:
        if (scene != nullptr) AssetManagementHelper::ReleaseInstance(*scene, object, false);
        return;
    case SceneObjectLoadMode::Catalog:
        if (scene != nullptr) AssetManagementHelper::ReleaseInstance(*scene, object);
        return;
    }
    BadMode();
}

KivTask<> SceneObjectLoadComponentSystem::Load(Ref<SceneObjectLoadComponent> self, std::string key, Platform::Node* parent, SceneObjectLoadMode mode) {
    if (self->isLoading) co_return;
    self->isLoading = true;
    if (self->hasLoaded) co_return;
    self->path = key;
    self->loadMode = mode;
    // Taken before the wait and compared after it, to tell whether this is still the same live
    // entity.
    const int64_t instanceId = self->InstanceId();
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "SceneObjectLoadComponentSystem.Load"));
    KivTask<Platform::Node*> obtain = Obtain(scene, mode, key, parent);
    Platform::Node* object = nullptr;
    try {
        object = co_await std::move(obtain);
    } catch (...) {
        // Clearing the flag lets a later Load try again after a failure; an entity with another id
        // is left untouched.
        if (self->InstanceId() == instanceId) self->isLoading = false;
        throw;
    }
    if (self->InstanceId() != instanceId) {
        // The owner went while the object loaded: nobody holds it, so it goes back now.
        GiveBack(scene.get(), mode, key, object, object);
        co_return;
    }
    auto* owner = dynamic_cast<SceneObjectComponent*>(self->Parent());
    // The owner is checked only after the load, so the new object must go back before the throw or
    // nobody would hold it.
    if (owner == nullptr) {
        self->isLoading = false;
        GiveBack(scene.get(), mode, key, object, object);
        throw std::logic_error("a SceneObjectLoadComponent belongs to a SceneObjectComponent");
    }
    // This component keeps no handle of its own; its Destroy finds the object through the owner.
    SceneObjectComponentSystem::Load(*owner, object);
    self->isLoading = false;
    self->hasLoaded = true;
}

// Must run while the owner still holds the object: once the owner's handle is reset, object is
// null here and GiveBack is not called. If a load is still running, Load returns the object itself
// when it sees the changed id.
void SceneObjectLoadComponentSystem::SceneObjectLoadComponentDestroySystem::Destroy(SceneObjectLoadComponent& self) {
    auto* owner = dynamic_cast<SceneObjectComponent*>(self.Parent());
    Platform::Node* object = owner != nullptr ? owner->SceneObject.Get() : nullptr;
    if (object != nullptr) GiveBack(EntitySceneHelper::DomainScene(self), self.loadMode, self.path, object, object);
    self.path.clear();
    self.isLoading = false;
    self.hasLoaded = false;
}

void SceneObjectUnloadComponentSystem::Load(SceneObjectUnloadComponent& self, int loadMode, const std::string& key, Platform::Node* sceneObject) {
    self.loadMode = loadMode;
    self.path = key;
    self.SceneObject = sceneObject;
}

void SceneObjectUnloadComponentSystem::SceneObjectUnloadComponentDestroySystem::Destroy(SceneObjectUnloadComponent& self) {
    auto mode = static_cast<SceneObjectLoadMode>(self.loadMode);
    Platform::Node* anchor = nullptr;
    // Only Ref needs an anchor, a node whose parent carries the container. The other modes leave
    // it null and do not look at the owner.
    if (mode == SceneObjectLoadMode::Ref) {
        auto* owner = dynamic_cast<SceneObjectComponent*>(self.Parent());
        if (owner == nullptr) throw std::logic_error("the Ref mode of SceneObjectUnloadComponent needs a SceneObjectComponent owner");
        anchor = owner->Trans.Get();
    }
    SceneObjectLoadComponentSystem::GiveBack(EntitySceneHelper::DomainScene(self), mode, self.path, self.SceneObject.Get(), anchor);
    self.SceneObject.Reset();
    self.path.clear();
}

} // namespace Quarvel
