#pragma once
// An editor-set reference to one template of the asset catalog, with the live instances made from
// it.
#include "core/KivTask.h"
#include "platform/AssetReference.h"
#include "platform/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Component;
class Node;
} // namespace Platform

namespace Quarvel {

class AssetRefSceneObject : public std::enable_shared_from_this<AssetRefSceneObject> {
public:
    using List = std::vector<std::shared_ptr<AssetRefSceneObject>>;
    using Dict = std::map<std::string, std::shared_ptr<AssetRefSceneObject>>;

    std::string key;
    Platform::AssetReference value;
    std::vector<Platform::Handle<Platform::Node>> _instanceList;

    static std::shared_ptr<AssetRefSceneObject> Make(const std::string& key);
    // The list and the dictionary of the given keys (the editor's content of a container).
    static void Fill(const std::vector<std::string>& keys, List& list, Dict& dict);

    // Loads the template; the reference holds it until ReleaseAsset.
    KivTask<> LoadAsset();
    KivTask<Platform::Node*> InstantiateAsync(Platform::Node* parent);
    void ReleaseInstance(Platform::Node* object);
    void ReleaseInstance(Platform::Component* component);
    void ReleaseAsset();
    // Releases every live instance, then the template.
    void Clear();

private:
    static KivTask<Platform::Node*> Instantiate(std::shared_ptr<AssetRefSceneObject> self, Platform::Handle<Platform::Node> parent);
};

} // namespace Quarvel
