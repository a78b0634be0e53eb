#pragma once
// One world of the idle world: a row of the world table with its unlock flag, reset counter, an
// inert tap component and its environment chain.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

namespace WorldConfig {
struct DocWorld;
}
class WorldEnvironmentComponent;

class World final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(World)

public:
    bool isShow = false; // not saved

    int32_t ConfigId() const;
    // The TbWorld row of the config id; throws when it is missing.
    const WorldConfig::DocWorld& DocData() const;

    KIV_SAVED(9037, &World::componentsDB, &World::childrenDB, &World::Id)
};

class WorldSystem {
public:
    static bool IsUnlock(const World& self);
    static bool CanUnlock(const World& self);
    // Unlocks it, files it with the unlocked worlds and publishes WorldUnlockEvent; false when
    // it already was unlocked.
    static bool Unlock(World& self);
    // Marks it shown, starts the idle payments and publishes ShowWorldEvent.
    static void Show(World& self);
    static void Hide(World& self);
    static WorldEnvironmentComponent* GetEnvironment(const World& self);
    // 10 ^ (base × (id step × (id − 1) + reset step × resets)); nothing applies it yet.
    static double GetMulValue(const World& self);
    static void AddRunTimeComponents(World&) {}
    static void RemoveComponents(World&) {}

    class WorldAwakeSystem final : public AwakeSystem<World, int32_t> {
    protected:
        void Awake(World& self, int32_t configId) override;
    };
};

} // namespace Quarvel
