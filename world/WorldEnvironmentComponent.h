#pragma once
// A world's chain of environments (each names the map the idle world shows): which are unlocked
// and which is current.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

namespace WorldConfig {
struct DocWorldEnvironment;
}

class WorldEnvironment final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(WorldEnvironment)

public:
    int32_t configId = 0;
    bool isUnlock = false;

    // The TbWorldEnvironment row; throws when it is missing.
    const WorldConfig::DocWorldEnvironment& DocData() const;

    KIV_SAVED(9039, &WorldEnvironment::componentsDB, &WorldEnvironment::configId, &WorldEnvironment::childrenDB,
              &WorldEnvironment::Id, &WorldEnvironment::isUnlock)
};

class WorldEnvironmentSystem {
public:
    static bool IsUnlock(const WorldEnvironment& self) { return self.isUnlock; }
    // False when it already was unlocked.
    static bool Unlock(WorldEnvironment& self);

    class WorldEnvironmentAwakeSystem final : public AwakeSystem<WorldEnvironment, int32_t> {
    protected:
        void Awake(WorldEnvironment& self, int32_t configId) override { self.configId = configId; }
    };
};

class WorldEnvironmentComponent final : public Entity,
                                        public IAwake<int32_t>,
                                        public IDestroy,
                                        public ISerializeToEntity {
    KIV_ENTITY(WorldEnvironmentComponent)

public:
    int32_t currentEnvironmentId = 0;
    int32_t lastUnlockId = 0;
    int32_t currentCompleteCount = 0;
    OrderedDict<int32_t, Ref<WorldEnvironment>> childDict; // chain order; not saved

    KIV_SAVED(9038, &WorldEnvironmentComponent::componentsDB, &WorldEnvironmentComponent::currentEnvironmentId,
              &WorldEnvironmentComponent::childrenDB, &WorldEnvironmentComponent::Id,
              &WorldEnvironmentComponent::lastUnlockId, &WorldEnvironmentComponent::currentCompleteCount)
};

class WorldEnvironmentComponentSystem {
public:
    static WorldEnvironment* Get(const WorldEnvironmentComponent& self, int32_t id);
    static WorldEnvironment* GetCurrent(const WorldEnvironmentComponent& self);
    // The current environment's map; 0 without one.
    static int32_t GetCurrentMapId(const WorldEnvironmentComponent& self);
    static bool SetCurrent(WorldEnvironmentComponent& self, int32_t id);
    static bool UnlockChild(WorldEnvironmentComponent& self, int32_t id);
    static void UnlockFirstChild(WorldEnvironmentComponent& self, int32_t firstId);
    static WorldEnvironment* GetPre(const WorldEnvironmentComponent& self);
    static WorldEnvironment* GetNext(const WorldEnvironmentComponent& self);
    static bool UnlockNextChild(WorldEnvironmentComponent& self);
    static void AddCompleteCount(WorldEnvironmentComponent& self);
    // After a load, against the chain from `firstId` as the tables hold it now: environments whose
    // row is gone are dropped with a warning, rows added later join locked, and a current
    // environment that is gone yields to the last unlocked one.
    static void RebuildAfterLoad(WorldEnvironmentComponent& self, int32_t firstId);

    class WorldEnvironmentComponentAwakeSystem final : public AwakeSystem<WorldEnvironmentComponent, int32_t> {
    protected:
        void Awake(WorldEnvironmentComponent& self, int32_t firstId) override;
    };
    class WorldEnvironmentComponentDestroySystem final : public DestroySystem<WorldEnvironmentComponent> {
    protected:
        void Destroy(WorldEnvironmentComponent& self) override { self.childDict.clear(); }
    };
};

} // namespace Quarvel
