/*
 * Carries out the state changes of a world entity and tells the rest of the game about them. Awake
 * gives the world its components, and the other methods read those components back, treating a
 * missing one as a neutral answer such as 0, false or null. Unlock, Show and Hide change the state
 * first and publish their event last, so listeners find the world already updated.
 */
#include "world/World.h"

#include "blocks/values/ConfigIdComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/timers/WrapResetComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"
#include "world/WorldEnvironmentComponent.h"
#include "world/WorldEvents.h"

#include <cmath>

namespace Quarvel {

namespace {

// An event is dropped silently when the world is in no scene or the event system does not exist.
template <class E>
void Publish(World& self, E e) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, std::move(e));
}

} // namespace

int32_t World::ConfigId() const {
    const auto* id = GetComponent<ConfigIdComponent>();
    return id != nullptr ? id->configId : 0;
}

const WorldConfig::DocWorld& World::DocData() const { return ItemHelper::LoadedTables().TbWorld.Get(ConfigId()); }

bool WorldSystem::IsUnlock(const World& self) {
    const auto* unlock = self.GetComponent<WrapUnlockComponent>();
    return unlock != nullptr && unlock->isUnlock;
}

bool WorldSystem::CanUnlock(const World& self) {
    const auto* unlock = self.GetComponent<WrapUnlockComponent>();
    return unlock != nullptr && WrapUnlockComponentSystem::CanUnlock(*unlock);
}

bool WorldSystem::Unlock(World& self) {
    if (!CanUnlock(self)) return false;
    // The component can be dereferenced without a check because CanUnlock has returned false if it
    // is missing.
    WrapUnlockComponentSystem::Unlock(*self.GetComponent<WrapUnlockComponent>(), true);
    // The parent's dictionary is updated before the event goes out, so a listener that asks the
    // WorldComponent already finds this world there.
    if (auto* worlds = self.GetParent<WorldComponent>()) WorldComponentSystem::AddToUnlockDict(*worlds, self);
    Publish(self, WorldUnlockEvent{Ref<World>(self)});
    return true;
}

// Showing also starts the income action, ahead of the event; Hide has no matching stop and changes
// just the flag.
void WorldSystem::Show(World& self) {
    self.isShow = true;
    if (auto* worlds = self.GetParent<WorldComponent>())
        if (IdleInComeComponent* income = WorldComponentSystem::GetInCome(*worlds)) IdleInComeComponentSystem::StartAction(*income);
    Publish(self, ShowWorldEvent{Ref<World>(self)});
}

void WorldSystem::Hide(World& self) {
    self.isShow = false;
    Publish(self, HideWorldEvent{Ref<World>(self)});
}

WorldEnvironmentComponent* WorldSystem::GetEnvironment(const World& self) {
    return self.GetComponent<WorldEnvironmentComponent>();
}

// The result is 10 to the power WorldBaseMul * (WorldIdMul * (id - 1) + WorldResetMul * resets).
// With multipliers 1, 3 and 2, world 2 after one reset gets 1 * (3 + 2) = 5, so 100000. World 1
// without resets gets exponent 0 and a factor of 1.
double WorldSystem::GetMulValue(const World& self) {
    const WorldConfig::DocWorldConfig& config = ItemHelper::LoadedTables().TbWorldConfig;
    const auto* reset = self.GetComponent<WrapResetComponent>();
    // The exponent in 32-bit integers, as the design has it; wrapping is well defined here.
    const auto idPart = static_cast<int32_t>(static_cast<uint32_t>(config.WorldIdMul) * static_cast<uint32_t>(self.ConfigId() - 1));
    const auto resetPart = static_cast<int32_t>(static_cast<uint32_t>(config.WorldResetMul) *
                                                static_cast<uint32_t>(reset != nullptr ? reset->reset : 0));
    const auto exponent = static_cast<int32_t>(static_cast<uint32_t>(config.WorldBaseMul) *
                                               (static_cast<uint32_t>(idPart) + static_cast<uint32_t>(resetPart)));
    return std::pow(10.0, static_cast<double>(exponent));
}

void WorldSystem::WorldAwakeSystem::Awake(World& self, int32_t configId) {
    // Added first because ConfigId() reads this component and returns 0 until it exists.
    auto* id = self.AddComponent<ConfigIdComponent>(configId);
    const WorldConfig::DocWorld& row = ItemHelper::LoadedTables().TbWorld.Get(configId);
    ConfigIdComponentSystem::SetPreConfigId(*id, row.PreId);
    ConfigIdComponentSystem::SetNextConfigId(*id, row.NextId);
    self.AddComponent<WrapUnlockComponent>();
    self.AddComponent<WrapResetComponent>();
    self.AddComponent<IdleTapComponent>();
    // The row's EnvironmentId is the first link of the environment chain, which the component
    // builds and opens in its own Awake.
    self.AddComponent<WorldEnvironmentComponent>(row.EnvironmentId);
}

} // namespace Quarvel
