/*
 * Hands out and takes back instances by asset key for one scene. FetchAsync and TryFetch both pop
 * the key's stack and pass the instance through Ready; they differ on an empty stack, where
 * FetchAsync instantiates and waits while TryFetch gives null. Ready writes the key into the
 * marker, and Recycle later uses that key to find the stack. Awake has to create the root first,
 * because Recycle parks free instances under it.
 */
#include "ui/assets/SceneObjectPoolContainer.h"

#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "ui/assets/AssetManagementHelper.h"

#include <stdexcept>

namespace Quarvel {

// Discards handles whose object has died until a live one turns up, so a stack that is not empty
// can still yield null.
BehaviourPoolObject* SceneObjectPoolContainerSystem::Pop(std::vector<Platform::Handle<BehaviourPoolObject>>& stack) {
    while (!stack.empty()) {
        BehaviourPoolObject* marker = stack.back().Get();
        stack.pop_back();
        if (marker != nullptr) return marker;
    }
    return nullptr;
}

KivTask<Platform::Node*> SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer> self, std::string key,
                                                                    Platform::Node* parent, bool useAssetCatalog) {
    // The index operator creates the key's stack if it is absent, and Recycle relies on that: it
    // does not create one. The stack reference is used up before the await, so changes to the map
    // during the load cannot affect it.
    BehaviourPoolObject* marker = Pop(self->pools[key]);
    if (marker == nullptr) {
        // The parent may be destroyed while the asset loads. The handle is read again after the
        // await, so Ready gets null instead of a dangling pointer.
        Platform::Handle<Platform::Node> parentHandle(parent);
        EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "SceneObjectPoolContainerSystem.FetchAsync");
        KivTask<Platform::Node*> made = AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(scene), key, parent, useAssetCatalog);
        Platform::Node* instance = co_await std::move(made);
        marker = instance->AddComponent<BehaviourPoolObject>();
        parent = parentHandle.Get();
    }
    co_return &Ready(*marker, key, parent);
}

Platform::Node* SceneObjectPoolContainerSystem::TryFetch(SceneObjectPoolContainer& self, const std::string& key, Platform::Node* parent) {
    BehaviourPoolObject* marker = Pop(self.pools[key]);
    return marker == nullptr ? nullptr : &Ready(*marker, key, parent);
}

// Shared by new and reused instances, so a reused one loses the position and rotation its last
// user gave it. Scale is not reset.
Platform::Node& SceneObjectPoolContainerSystem::Ready(BehaviourPoolObject& marker, const std::string& key, Platform::Node* parent) {
    Platform::Node& node = *marker.Trans;
    marker.IsPooled = false;
    marker.Key = key;
    node.SetParent(parent, false);
    if (!node.ActiveSelf()) node.SetActive(true);
    node.SetLocalPosition({0, 0, 0});
    node.SetLocalRotation(Platform::Quat{});
    return node;
}

void SceneObjectPoolContainerSystem::Recycle(SceneObjectPoolContainer& self, Platform::Node* object) {
    BehaviourPoolObject* marker = object != nullptr ? object->GetComponent<BehaviourPoolObject>() : nullptr;
    if (marker == nullptr)
        throw std::invalid_argument("SceneObjectPoolContainer.Recycle: " + (object ? object->Name() : std::string("null")) + " is no pooled object");
    // The flag guards against stacking one instance twice, which would hand it to two users.
    if (marker->IsPooled) {
        LogPrinter::Warning("SceneObjectPoolContainer.Recycle: " + object->Name() + " is in its pool already");
        return;
    }
    auto it = self.pools.find(marker->Key);
    // This happens for a marker whose key was not fetched from this container, or after Destroy
    // has cleared the map.
    if (it == self.pools.end()) {
        LogPrinter::Error("SceneObjectPoolContainer.Recycle: no pool for the key " + marker->Key + "; " + object->Name() + " is destroyed");
        if (Platform::Host* host = Platform::Host::Instance()) host->Destroy(object);
        return;
    }
    object->SetActive(false);
    object->SetParent(self.poolRoot.Get(), false);
    marker->IsPooled = true;
    it->second.emplace_back(marker);
}

void SceneObjectPoolContainerSystem::SceneObjectPoolContainerAwakeSystem::Awake(SceneObjectPoolContainer& self) {
    Platform::Host* host = Platform::Host::Instance();
    // An existing root is kept, so a repeated Awake does not create a second one.
    if (host == nullptr || self.poolRoot) return;
    // Each container its own root, far from anything shown.
    Platform::Node* root = host->CreateNode(SceneObjectPoolContainer::RootName);
    host->DontDestroyOnLoad(root);
    root->SetPosition({0, 1000, 0});
    self.poolRoot = root;
}

void SceneObjectPoolContainerSystem::SceneObjectPoolContainerDestroySystem::Destroy(SceneObjectPoolContainer& self) {
    if (Platform::Host* host = Platform::Host::Instance()) {
        // The free instances lie under the root and go with it; any moved away go on their own.
        if (self.poolRoot) host->Destroy(self.poolRoot.Get());
        for (auto& [key, stack] : self.pools)
            for (const auto& marker : stack)
                if (marker) host->Destroy(marker->NodePtr());
    }
    self.poolRoot.Reset();
    self.pools.clear();
}

} // namespace Quarvel
