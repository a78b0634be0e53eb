#pragma once
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

// The client scene's holder of the current scenes, each its child under its Id.
class CurrentScenesComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(CurrentScenesComponent)

public:
    // The current scene; null until the first scene change.
    Ref<EntityScene> Scene;
};

class CurrentScenesComponentSystem {
public:
    // The current scene of the client scene, or null when it has none (or no such component).
    static EntityScene* CurrentScene(const Entity& clientScene);
    // The current-scene child with that Id, or null.
    static EntityScene* Get(const CurrentScenesComponent& self, int64_t id);

    class CurrentScenesComponentAwakeSystem final : public AwakeSystem<CurrentScenesComponent> {
    protected:
        void Awake(CurrentScenesComponent& self) override { self.Scene = nullptr; }
    };
};

} // namespace Quarvel
