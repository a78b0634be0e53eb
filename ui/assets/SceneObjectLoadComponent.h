#pragma once
// Loads the one object of its owner (a SceneObjectComponent) by a load mode, and gives it back by
// the same mode's route when disposed.
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Object.h"
#include "ui/assets/SceneObjectLoadMode.h"

#include <string>

namespace Platform {
class Node;
}

namespace Quarvel {

class SceneObjectComponent;

class SceneObjectLoadComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(SceneObjectLoadComponent)
public:
    std::string path;
    SceneObjectLoadMode loadMode = SceneObjectLoadMode::ResPool;
    bool isLoading = false;
    bool hasLoaded = false;
};

class SceneObjectLoadComponentSystem {
public:
    // A second call while loading, and every call after a load, returns at once. A failed load
    // clears isLoading, so a later call tries again; a load that ends after the component was
    // disposed gives its object straight back. A mode outside the table throws naming "loadMode".
    static KivTask<> Load(Ref<SceneObjectLoadComponent> self, std::string key, Platform::Node* parent, SceneObjectLoadMode mode);

    // Where an object of each mode comes from.
    static KivTask<Platform::Node*> Obtain(Ref<EntityScene> scene, SceneObjectLoadMode mode, std::string key, Platform::Handle<Platform::Node> parent);
    // Gives an object back by its mode's route; `refAnchor`'s parent holds the container of the Ref
    // mode. Without a scene (or its pool) a pooled object is destroyed.
    static void GiveBack(EntityScene* scene, SceneObjectLoadMode mode, const std::string& path, Platform::Node* object,
                         Platform::Node* refAnchor);

    class SceneObjectLoadComponentDestroySystem final : public DestroySystem<SceneObjectLoadComponent> {
    protected:
        void Destroy(SceneObjectLoadComponent& self) override;
    };
};

// Gives back an object that something else fetched, when its owner is disposed.
class SceneObjectUnloadComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(SceneObjectUnloadComponent)
public:
    int loadMode = 0;
    std::string path;
    Platform::Handle<Platform::Node> SceneObject;
};

class SceneObjectUnloadComponentSystem {
public:
    static void Load(SceneObjectUnloadComponent& self, int loadMode, const std::string& key, Platform::Node* sceneObject);

    class SceneObjectUnloadComponentDestroySystem final : public DestroySystem<SceneObjectUnloadComponent> {
    protected:
        void Destroy(SceneObjectUnloadComponent& self) override;
    };
};

} // namespace Quarvel
