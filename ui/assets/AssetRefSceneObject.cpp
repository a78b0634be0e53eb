/*
 * Loads one catalog template, makes instances of it and gives both back through the same
 * AssetReference. Each new instance is noted in _instanceList by a handle, which lets Clear return
 * those still alive before it lets the template go. Catalog releases are skipped once the host is
 * gone.
 */
#include "ui/assets/AssetRefSceneObject.h"

#include "platform/Node.h"
#include "ui/assets/AssetCatalogComponent.h"

#include <algorithm>

namespace Quarvel {

std::shared_ptr<AssetRefSceneObject> AssetRefSceneObject::Make(const std::string& key) {
    auto entry = std::make_shared<AssetRefSceneObject>();
    entry->key = key;
    entry->value = Platform::AssetReference(key);
    return entry;
}

void AssetRefSceneObject::Fill(const std::vector<std::string>& keys, List& list, Dict& dict) {
    for (const std::string& key : keys) {
        auto entry = Make(key);
        list.push_back(entry);
        // For a key given twice the list holds two entries while the dictionary keeps the later
        // one.
        dict[key] = entry;
    }
}

KivTask<> AssetRefSceneObject::LoadAsset() { return AssetCatalogComponentSystem::WaitFor(value.LoadAssetAsync()); }

// shared_from_this needs an entry owned by a shared_ptr, as Make returns; otherwise it throws
// bad_weak_ptr.
KivTask<Platform::Node*> AssetRefSceneObject::InstantiateAsync(Platform::Node* parent) { return Instantiate(shared_from_this(), parent); }

// Taking self by value keeps the entry alive across the wait, so _instanceList can still be
// written afterwards.
KivTask<Platform::Node*> AssetRefSceneObject::Instantiate(std::shared_ptr<AssetRefSceneObject> self, Platform::Handle<Platform::Node> parent) {
    Platform::CatalogHandle handle = self->value.InstantiateAsync(parent.Get(), false);
    KivTask<> done = AssetCatalogComponentSystem::WaitFor(handle);
    co_await std::move(done);
    AssetCatalogComponentSystem::ThrowIfFailed(handle);
    auto* node = handle->ResultAs<Platform::Node>();
    if (node != nullptr) self->_instanceList.emplace_back(node);
    co_return node;
}

void AssetRefSceneObject::ReleaseInstance(Platform::Node* object) {
    if (object == nullptr) return;
    // Handles of nodes destroyed elsewhere are dropped in the same pass, which keeps the list from
    // growing with dead entries.
    std::erase_if(_instanceList, [&](const Platform::Handle<Platform::Node>& h) { return !h || h.Get() == object; });
    if (Platform::Host::Instance() != nullptr) value.ReleaseInstance(object);
}

void AssetRefSceneObject::ReleaseInstance(Platform::Component* component) {
    if (component != nullptr && component->IsAlive()) ReleaseInstance(component->NodePtr());
}

void AssetRefSceneObject::ReleaseAsset() {
    if (Platform::Host::Instance() != nullptr) value.ReleaseAsset();
}

void AssetRefSceneObject::Clear() {
    // The list is taken away first, so a ReleaseInstance arriving during the loop cannot change
    // the vector being walked.
    std::vector<Platform::Handle<Platform::Node>> instances = std::move(_instanceList);
    _instanceList.clear();
    if (Platform::Host::Instance() != nullptr)
        for (const auto& instance : instances)
            if (instance) value.ReleaseInstance(instance.Get());
    ReleaseAsset();
}

} // namespace Quarvel
