#pragma once
// The worlds by config id with the current one, and the unlocked worlds in the order unlocked.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class World;

// Rebuilt at every awake; its save format is read, but it is never written with its parent.
class WorldUnlockDictComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(WorldUnlockDictComponent)

public:
    int32_t latestUnlockConfigId = 0;
    std::vector<Ref<World>> list;
    OrderedDict<int32_t, Ref<World>> dict;

    KIV_SAVED(9041, &WorldUnlockDictComponent::componentsDB, &WorldUnlockDictComponent::latestUnlockConfigId,
              &WorldUnlockDictComponent::childrenDB, &WorldUnlockDictComponent::Id)
};

class WorldUnlockDictComponentSystem {
public:
    // Files an unlocked world; false for a locked one or one filed already.
    static bool AddToDict(WorldUnlockDictComponent& self, World& world);
    static World* GetChild(const WorldUnlockDictComponent& self, int32_t configId);
    static World* GetLastUnlockChild(const WorldUnlockDictComponent& self);
    // The world before `configId` is unlocked, or there is none.
    static bool IsPreUnlock(const WorldUnlockDictComponent& self, int32_t configId);
    static bool IsAllUnlock(const WorldUnlockDictComponent& self);

    class WorldUnlockDictComponentAwakeSystem final : public AwakeSystem<WorldUnlockDictComponent> {
    protected:
        void Awake(WorldUnlockDictComponent& self) override;
    };
    class WorldUnlockDictComponentDestroySystem final : public DestroySystem<WorldUnlockDictComponent> {
    protected:
        void Destroy(WorldUnlockDictComponent& self) override;
    };
};

class WorldDictComponent final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(WorldDictComponent)

public:
    int32_t firstConfigId = 0;
    OrderedDict<int32_t, Ref<World>> dict; // not saved
    Ref<World> current;                    // not saved

    KIV_SAVED(9040, &WorldDictComponent::componentsDB, &WorldDictComponent::firstConfigId,
              &WorldDictComponent::childrenDB, &WorldDictComponent::Id)
};

class WorldDictComponentSystem {
public:
    static World* GetFirst(const WorldDictComponent& self);
    static World* Get(const WorldDictComponent& self, int32_t configId);
    static World* GetPre(const WorldDictComponent& self, int32_t configId);
    static World* GetNext(const WorldDictComponent& self, int32_t configId);
    static World* GetCurrent(const WorldDictComponent& self);
    static void SetCurrent(WorldDictComponent& self, World* world);
    static World* GetCurrentPre(const WorldDictComponent& self);
    static World* GetCurrentNext(const WorldDictComponent& self);
    static World* SetPreAsCurrent(WorldDictComponent& self);
    static World* SetNextAsCurrent(WorldDictComponent& self);
    static int32_t GetValueCount(const WorldDictComponent& self) { return static_cast<int32_t>(self.dict.size()); }
    static void SetFirstConfigId(WorldDictComponent& self, int32_t configId) { self.firstConfigId = configId; }
    // Files the world under its config id; false when the id is filed already.
    static bool AddToDict(WorldDictComponent& self, World& world);
    // Takes the world out and disposes it.
    static bool Remove(WorldDictComponent& self, int32_t configId);
    static WorldUnlockDictComponent* GetUnlockDict(const WorldDictComponent& self);

    class WorldDictComponentAwakeSystem final : public AwakeSystem<WorldDictComponent, int32_t> {
    protected:
        void Awake(WorldDictComponent& self, int32_t firstConfigId) override { self.firstConfigId = firstConfigId; }
    };
    class WorldDictComponentDestroySystem final : public DestroySystem<WorldDictComponent> {
    protected:
        void Destroy(WorldDictComponent& self) override;
    };
};

} // namespace Quarvel
