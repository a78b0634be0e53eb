#pragma once
// The idle world of the current scene: its worlds, the live tap and income components, and the
// current world (always the first one, set again at every load).
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"
#include "world/World.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;
class IdleInComeComponent;
class IdleTapComponent;
class WorldDictComponent;

class WorldComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(WorldComponent)

public:
    KIV_SAVED(9036, &WorldComponent::componentsDB, &WorldComponent::childrenDB, &WorldComponent::Id)
};

class WorldComponentSystem {
public:
    static World* GetCurrent(const WorldComponent& self);
    // The current world of the scene's world component, or null.
    static World* GetCurrent(const EntityScene& scene);
    static WorldComponent* Of(const EntityScene& scene);
    static WorldDictComponent* GetChildDict(const WorldComponent& self);
    static IdleTapComponent* GetTap(const WorldComponent& self);
    static IdleInComeComponent* GetInCome(const WorldComponent& self);
    static World* GetFirstChild(const WorldComponent& self);
    static World* GetChild(const WorldComponent& self, int32_t configId);
    static World* GetCurrentPre(const WorldComponent& self);
    static World* GetCurrentNext(const WorldComponent& self);
    static World* SetPreAsCurrent(WorldComponent& self);
    static World* SetNextAsCurrent(WorldComponent& self);
    static bool AddToUnlockDict(WorldComponent& self, World& world);
    static World* GetNextUnlockChild(const WorldComponent& self);

    class WorldComponentAwakeSystem final : public AwakeSystem<WorldComponent> {
    protected:
        void Awake(WorldComponent& self) override;
    };
    // Rebuilt against the tables as they are now (rows gone are dropped, rows added join locked).
    class WorldComponentDeserializeSystem final : public DeserializeSystem<WorldComponent> {
    protected:
        void Deserialize(WorldComponent& self) override;
    };
};

} // namespace Quarvel
