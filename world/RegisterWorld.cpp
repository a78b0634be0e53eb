#include "world/RegisterWorld.h"

#include "blocks/FeatureHelper.h"
#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/PetrolComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/WorldDictComponent.h"
#include "world/WorldEnvironmentComponent.h"
#include "world/WorldFeatureGates.h"

namespace Quarvel {

void RegisterWorldSaveFormats() {
    RegisterSaveClasses<IdleTapComponent, IdleInComeComponent, WorldComponent, World, WorldEnvironmentComponent,
                        WorldEnvironment, WorldDictComponent, WorldUnlockDictComponent>();
}

void RegisterWorld(TypeRegistry& r) {
    r.Entity<IdleInComeComponent>();
    r.System<IdleInComeComponentSystem::IdleInComeComponentAwakeSystem>();
    r.System<IdleInComeComponentSystem::IdleInComeComponentUpdateSystem>();
    r.System<IdleInComeComponentSystem::IdleInComeComponentDeserializeSystem>();
    r.Entity<IdleTapComponent>();
    r.System<IdleTapComponentSystem::IdleTapComponentAwakeSystem>();
    r.System<IdleTapComponentSystem::IdleTapComponentUpdateSystem>();
    r.System<IdleTapComponentSystem::IdleTapComponentDeserializeSystem>();
    r.System<IdleTapComponentSystem::IdleTapComponentDestroySystem>();
    r.Invoke<IdleTapTimer>(TimerInvokeType::IdleTapTipReappear);
    r.Event<WinStageEventFeatureActive>();
    r.Event<WinRaceEventFeatureActivate>();
    r.Entity<WorldComponent>();
    r.System<WorldComponentSystem::WorldComponentAwakeSystem>();
    r.System<WorldComponentSystem::WorldComponentDeserializeSystem>();
    r.Entity<WorldDictComponent>();
    r.System<WorldDictComponentSystem::WorldDictComponentAwakeSystem>();
    r.System<WorldDictComponentSystem::WorldDictComponentDestroySystem>();
    r.Entity<WorldUnlockDictComponent>();
    r.System<WorldUnlockDictComponentSystem::WorldUnlockDictComponentAwakeSystem>();
    r.System<WorldUnlockDictComponentSystem::WorldUnlockDictComponentDestroySystem>();
    r.Entity<World>();
    r.System<WorldSystem::WorldAwakeSystem>();
    r.Entity<WorldEnvironmentComponent>();
    r.System<WorldEnvironmentComponentSystem::WorldEnvironmentComponentAwakeSystem>();
    r.System<WorldEnvironmentComponentSystem::WorldEnvironmentComponentDestroySystem>();
    r.Entity<WorldEnvironment>();
    r.System<WorldEnvironmentSystem::WorldEnvironmentAwakeSystem>();
    r.Entity<PetrolComponent>();
    r.Attribute<FeatureGateOwnerAttribute, IdleTapSpeedUpFeatureGate>(FeatureGate::IdleTapSpeedUp);
    r.Attribute<FeatureGateOwnerAttribute, IdleInComeLevelUpAdFeatureGate>(FeatureGate::IdleInComeLevelUpAd);
    RegisterWorldSaveFormats();
}

} // namespace Quarvel
