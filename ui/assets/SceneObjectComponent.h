#pragma once
// The one scene object an entity owns (a unit's view), given back by its load component.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Object.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class SceneObjectComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(SceneObjectComponent)
public:
    Platform::Handle<Platform::Node> SceneObject;
    Platform::Handle<Platform::Node> Trans;
};

class SceneObjectComponentSystem {
public:
    static void Load(SceneObjectComponent& self, Platform::Node* sceneObject);

    // Clears both references and leaves the object alone.
    class SceneObjectComponentDestroySystem final : public DestroySystem<SceneObjectComponent> {
    protected:
        void Destroy(SceneObjectComponent& self) override;
    };
};

} // namespace Quarvel
