#pragma once
// Editor-placed templates of the asset catalog by key; instances become children of this node.
// `keys` (a template field) is the editor's content.
#include "core/KivTask.h"
#include "platform/Component.h"
#include "ui/assets/AssetRefSceneObject.h"

#include <string>
#include <vector>

namespace Quarvel {

class SceneObjectRefContainer final : public Platform::Behaviour {
public:
    std::vector<std::string> keys;
    Platform::Node* Trans = nullptr;
    AssetRefSceneObject::List childList;
    AssetRefSceneObject::Dict childDict;

    void Awake() override;
    void OnDestroy() override;

    KivTask<> Load();
    AssetRefSceneObject* Get(const std::string& key) const;
    // Throws std::out_of_range for a key the container lacks.
    KivTask<Platform::Node*> InstantiateAsync(const std::string& key);
    void ReleaseInstance(const std::string& key, Platform::Node* object);
    void ReleaseInstance(const std::string& key, Platform::Component* component);
    void Clear();

private:
    AssetRefSceneObject& Require(const std::string& key) const;
};

} // namespace Quarvel
