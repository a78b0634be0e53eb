/*
 * Pools instances of template references, with one stack per key. Awake fills the entries, Load
 * creates their stacks and loads the templates, and only then can Fetch and Recycle find a stack.
 * Fetch reuses a free instance or has the entry make one, then stamps the key on its marker.
 * Recycle reads that key to choose the stack and parks the object under this node.
 */
#include "ui/assets/SceneObjectRefPool.h"

#include "core/KivTaskHelper.h"
#include "core/LogPrinter.h"
#include "core/StringFormat.h"
#include "platform/Node.h"

#include <stdexcept>

namespace Quarvel {

void SceneObjectRefPool::Awake() {
    Trans = &GetNode();
    if (childList.empty()) AssetRefSceneObject::Fill(keys, childList, childDict);
}

void SceneObjectRefPool::OnDestroy() {
    _stackDict.clear();
    for (const auto& entry : childList) entry->Clear();
    childList.clear();
    childDict.clear();
}

KivTask<> SceneObjectRefPool::Load() {
    // All stacks are created before any template load is requested, so a duplicate key throws with
    // no load begun. A second Load over the same entries throws for the same reason.
    for (const auto& entry : childList)
        if (!_stackDict.emplace(entry->key, std::vector<Platform::Handle<BehaviourPoolObject>>{}).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + entry->key);
    std::vector<KivTask<>> loads;
    for (const auto& entry : childList) loads.push_back(entry->LoadAsset());
    return KivTaskHelper::WaitAll(std::move(loads));
}

// Passes on to a static coroutine that takes the key by value and both objects as handles, so a
// suspended fetch does not hold the caller's string reference.
KivTask<BehaviourPoolObject*> SceneObjectRefPool::FetchAsync(const std::string& key, Platform::Node* parent) { return Fetch(this, key, parent); }

KivTask<BehaviourPoolObject*> SceneObjectRefPool::Fetch(Platform::Handle<SceneObjectRefPool> self, std::string key,
                                                        Platform::Handle<Platform::Node> parent) {
    auto stack = self->_stackDict.find(key);
    if (stack == self->_stackDict.end()) throw std::out_of_range("no pool stack under the key " + key);
    BehaviourPoolObject* marker = nullptr;
    // Pops from the end and skips dead handles; if none is alive, marker stays null and a new
    // instance is made.
    while (marker == nullptr && !stack->second.empty()) {
        marker = stack->second.back().Get();
        stack->second.pop_back();
    }
    if (marker == nullptr) {
        auto entry = self->childDict.find(key);
        if (entry == self->childDict.end()) throw std::out_of_range("no template reference under the key " + key);
        KivTask<Platform::Node*> made = entry->second->InstantiateAsync(parent.Get());
        // The stack iterator and self are not used after this wait; only the marker, the key and
        // the parent handle are.
        Platform::Node* instance = co_await std::move(made);
        marker = instance->AddComponent<BehaviourPoolObject>();
    }
    marker->IsPooled = false;
    marker->Key = key;
    marker->Trans->SetParent(parent.Get(), false);
    marker->Trans->SetActive(true);
    co_return marker;
}

void SceneObjectRefPool::Recycle(Platform::Node* object) {
    if (object == nullptr) return;
    auto* marker = object->GetComponent<BehaviourPoolObject>();
    if (marker == nullptr) {
        LogPrinter::Error(StringFormat::Format("{0}不是一个{1}对象", {object->Name(), "BehaviourPoolObject"}));
        return;
    }
    auto stack = _stackDict.find(marker->Key);
    // Unlike the missing marker above, which is logged, an unknown key throws.
    if (stack == _stackDict.end()) throw std::out_of_range("no pool stack under the key " + marker->Key);
    stack->second.emplace_back(marker);
    object->SetActive(false);
    object->SetParent(Trans, false);
    marker->IsPooled = true;
}

void SceneObjectRefPool::Recycle(Platform::Component* component) {
    // The component must be alive before its node is asked for; a null or dead one is ignored.
    if (component != nullptr && component->IsAlive()) Recycle(component->NodePtr());
}

} // namespace Quarvel
