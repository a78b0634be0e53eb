#pragma once
// A pool over editor-set template references of the asset catalog, by key. `keys` (a template
// field) is the editor's content.
#include "core/KivTask.h"
#include "platform/Component.h"
#include "ui/assets/AssetRefSceneObject.h"
#include "ui/assets/BehaviourPoolObject.h"

#include <map>
#include <string>
#include <vector>

namespace Quarvel {

class SceneObjectRefPool final : public Platform::Behaviour {
public:
    std::vector<std::string> keys;
    Platform::Node* Trans = nullptr;
    AssetRefSceneObject::List childList;
    AssetRefSceneObject::Dict childDict;
    std::map<std::string, std::vector<Platform::Handle<BehaviourPoolObject>>> _stackDict;

    void Awake() override;
    void OnDestroy() override;

    // A stack per entry (a key twice throws), then every template loaded.
    KivTask<> Load();
    // Throws std::out_of_range for a key without a stack.
    KivTask<BehaviourPoolObject*> FetchAsync(const std::string& key, Platform::Node* parent);
    void Recycle(Platform::Node* object);
    void Recycle(Platform::Component* component);

private:
    static KivTask<BehaviourPoolObject*> Fetch(Platform::Handle<SceneObjectRefPool> self, std::string key, Platform::Handle<Platform::Node> parent);
};

} // namespace Quarvel
