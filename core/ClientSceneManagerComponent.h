#pragma once
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Systems.h"

namespace Quarvel {

// The root scene's holder of the client scenes, each its child under its Id, which is its zone.
class ClientSceneManagerComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(ClientSceneManagerComponent)

public:
    // Set by the awake system, cleared by the destroy system.
    inline static ClientSceneManagerComponent* Instance = nullptr;
};

class ClientSceneManagerComponentSystem {
public:
    // The client scene of that zone, or null.
    static EntityScene* Get(int zone);
    // The client scene of the entity's domain zone: the client scene for any entity of the client
    // or the current scene, null for one of the root scene (zone 0 has no client scene).
    static EntityScene* ClientScene(const Entity& entity);

    class ClientSceneManagerComponentAwakeSystem final : public AwakeSystem<ClientSceneManagerComponent> {
    protected:
        void Awake(ClientSceneManagerComponent& self) override { ClientSceneManagerComponent::Instance = &self; }
    };
    class ClientSceneManagerComponentDestroySystem final : public DestroySystem<ClientSceneManagerComponent> {
    protected:
        void Destroy(ClientSceneManagerComponent& self) override;
    };
};

} // namespace Quarvel
