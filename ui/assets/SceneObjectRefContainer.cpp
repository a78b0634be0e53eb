/*
 * Holds template references by key and forwards instantiation and release to the matching entry.
 * Awake builds the list and the dictionary from keys, and the calls by key depend on that having
 * run. An instance has to be released under the key it was made with, since the key alone selects
 * the entry.
 */
#include "ui/assets/SceneObjectRefContainer.h"

#include "core/KivTaskHelper.h"
#include "platform/Node.h"

#include <stdexcept>

namespace Quarvel {

void SceneObjectRefContainer::Awake() {
    Trans = &GetNode();
    // Entries that are already present are kept; keys is read only when the list is empty.
    if (childList.empty()) AssetRefSceneObject::Fill(keys, childList, childDict);
}

void SceneObjectRefContainer::OnDestroy() {
    // Each entry is cleared while the list still reaches it; Clear then empties both collections.
    for (const auto& entry : childList) entry->Clear();
    Clear();
}

KivTask<> SceneObjectRefContainer::Load() {
    std::vector<KivTask<>> loads;
    for (const auto& entry : childList) loads.push_back(entry->LoadAsset());
    return KivTaskHelper::WaitAll(std::move(loads));
}

AssetRefSceneObject* SceneObjectRefContainer::Get(const std::string& key) const {
    auto it = childDict.find(key);
    return it == childDict.end() ? nullptr : it->second.get();
}

// Get reports an unknown key as null, while this throws. InstantiateAsync is no coroutine, so the
// exception leaves the call itself and not the returned task.
AssetRefSceneObject& SceneObjectRefContainer::Require(const std::string& key) const {
    AssetRefSceneObject* entry = Get(key);
    if (entry == nullptr) throw std::out_of_range("no template reference under the key " + key);
    return *entry;
}

KivTask<Platform::Node*> SceneObjectRefContainer::InstantiateAsync(const std::string& key) { return Require(key).InstantiateAsync(Trans); }

void SceneObjectRefContainer::ReleaseInstance(const std::string& key, Platform::Node* object) { Require(key).ReleaseInstance(object); }

void SceneObjectRefContainer::ReleaseInstance(const std::string& key, Platform::Component* component) { Require(key).ReleaseInstance(component); }

void SceneObjectRefContainer::Clear() {
    childList.clear();
    childDict.clear();
}

} // namespace Quarvel
