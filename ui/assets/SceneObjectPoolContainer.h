#pragma once
// A scene's pool of scene objects by asset key: a fetch pops a free instance or makes one through
// the asset facade; a recycle puts it back, inactive, under the container's own root.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Object.h"
#include "ui/assets/BehaviourPoolObject.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

class SceneObjectPoolContainer final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(SceneObjectPoolContainer)
public:
    static constexpr const char* RootName = "SceneObjectPoolRoot";

    Platform::Handle<Platform::Node> poolRoot;
    // Last in, first out; a key gets its stack on its first fetch.
    std::unordered_map<std::string, std::vector<Platform::Handle<BehaviourPoolObject>>> pools;
};

class SceneObjectPoolContainerSystem {
public:
    // A ready instance under the parent: active, at local zero with identity rotation.
    static KivTask<Platform::Node*> FetchAsync(Ref<SceneObjectPoolContainer> self, std::string key, Platform::Node* parent,
                                               bool useAssetCatalog);
    // The same for a key whose stack holds an instance, made ready at once; null (nothing made)
    // when the stack is empty.
    static Platform::Node* TryFetch(SceneObjectPoolContainer& self, const std::string& key, Platform::Node* parent);
    // Back to its stack. An instance already in its pool is ignored with a warning; one whose key
    // has no stack is logged and destroyed; one without the pool mark throws.
    static void Recycle(SceneObjectPoolContainer& self, Platform::Node* object);

    class SceneObjectPoolContainerAwakeSystem final : public AwakeSystem<SceneObjectPoolContainer> {
    protected:
        void Awake(SceneObjectPoolContainer& self) override;
    };
    class SceneObjectPoolContainerDestroySystem final : public DestroySystem<SceneObjectPoolContainer> {
    protected:
        void Destroy(SceneObjectPoolContainer& self) override;
    };

private:
    static BehaviourPoolObject* Pop(std::vector<Platform::Handle<BehaviourPoolObject>>& stack);
    static Platform::Node& Ready(BehaviourPoolObject& marker, const std::string& key, Platform::Node* parent);
};

} // namespace Quarvel
