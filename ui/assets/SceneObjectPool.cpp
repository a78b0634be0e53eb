/*
 * Keeps copies of a single template for reuse, stacked last in, first out. Init supplies the
 * template that Fetch copies and the root under which Recycle parks free copies. A
 * BehaviourPoolObject on each copy carries the template's name as its key and a flag for lying in
 * the pool, and Recycle decides by these two. Destroy clears the setup, after which Init may be
 * called again with another template.
 */
#include "ui/assets/SceneObjectPool.h"

#include "core/LogPrinter.h"
#include "core/StringFormat.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Node.h"

namespace Quarvel {

void SceneObjectPool::Init(Platform::Node* rootTransform, Platform::Node* poolTemplate) {
    if (_isInit) return;
    _isInit = true;
    _rootTransform = rootTransform;
    _poolTemplate = poolTemplate;
}

BehaviourPoolObject* SceneObjectPool::Fetch(Platform::Node* parent) {
    if (!_poolTemplate) return nullptr;
    BehaviourPoolObject* marker = nullptr;
    // Handles of copies destroyed elsewhere give null and are dropped: with a stack of A and a
    // dead B on top, B is popped first, then A is returned.
    while (marker == nullptr && !_objectStack.empty()) {
        marker = _objectStack.back().Get();
        _objectStack.pop_back();
    }
    if (marker == nullptr) {
        Platform::Node* copy = Platform::Host::Get().Assets().Instantiate(*_poolTemplate, nullptr);
        marker = copy->AddComponent<BehaviourPoolObject>();
    }
    marker->IsPooled = false;
    marker->Key = _poolTemplate->Name();
    marker->Trans->SetParent(parent, false);
    marker->Trans->SetActive(true);
    return marker;
}

void SceneObjectPool::Recycle(Platform::Node* object) {
    if (!_poolTemplate || object == nullptr) return;
    auto* marker = object->GetComponent<BehaviourPoolObject>();
    if (marker == nullptr) {
        LogPrinter::Error(StringFormat::Format("{0}不是一个{1}对象", {object->Name(), "BehaviourPoolObject"}));
        return;
    }
    // Fetch wrote the template's name into Key, so renaming the template while copies are out
    // makes their return a no-op.
    if (marker->Key != _poolTemplate->Name()) return;
    if (marker->IsPooled) {
        // Stacked twice, one object would go to the next two fetches.
        LogPrinter::Warning("SceneObjectPool.Recycle: " + object->Name() + " is in its pool already");
        return;
    }
    _objectStack.emplace_back(marker);
    object->SetActive(false);
    object->SetParent(_rootTransform.Get(), false);
    marker->IsPooled = true;
}

void SceneObjectPool::Destroy() {
    // Without a host the nodes cannot be destroyed here, and only the handles are dropped.
    if (Platform::Host* host = Platform::Host::Instance())
        for (const auto& marker : _objectStack)
            if (marker) host->Destroy(marker->NodePtr());
    _objectStack.clear();
    _poolTemplate.Reset();
    _isInit = false;
    _rootTransform.Reset();
}

} // namespace Quarvel
