/*
 * Connects feature sweeps and win events to the idle world's components. Each entry point first
 * finds the WorldComponent through a scene, then takes the tap or income component from it, and
 * does nothing if a step of that search yields null. The gates keep no state of their own, so a
 * check that found no world has no effect until a later sweep or win comes.
 */
#include "world/WorldFeatureGates.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

// Accepts a null unit, so callers can pass on a unit that does not exist yet.
WorldComponent* WorldsOfUnit(const Entity* unit) {
    EntityScene* scene = unit != nullptr ? EntitySceneHelper::DomainScene(*unit) : nullptr;
    return scene != nullptr ? WorldComponentSystem::Of(*scene) : nullptr;
}

// The world of the sweep: the player unit's scene, else the client's current scene.
WorldComponent* WorldsOfSweep(const FeatureSweep& sweep) {
    if (WorldComponent* worlds = WorldsOfUnit(sweep.unit)) return worlds;
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(sweep.clientScene);
    return current != nullptr ? WorldComponentSystem::Of(*current) : nullptr;
}

} // namespace

// The gate's value is ignored here, whereas the income gate below hands it on to AdActivate.
void IdleTapSpeedUpFeatureGate::Check(const FeatureSweep& sweep, int32_t) {
    WorldComponent* worlds = WorldsOfSweep(sweep);
    if (IdleTapComponent* tap = worlds != nullptr ? WorldComponentSystem::GetTap(*worlds) : nullptr)
        IdleTapComponentSystem::Activate(*tap);
}

void IdleInComeLevelUpAdFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    WorldComponent* worlds = WorldsOfSweep(sweep);
    if (IdleInComeComponent* income = worlds != nullptr ? WorldComponentSystem::GetInCome(*worlds) : nullptr)
        IdleInComeComponentSystem::AdActivate(*income, value);
}

// Has no fallback to the current scene, unlike WorldsOfSweep: without a player unit, or without a
// world in its scene, a win activates nothing.
IdleTapComponent* WorldFeatureGates::TapOfPlayer(EntityScene& scene) {
    WorldComponent* worlds = WorldsOfUnit(UnitHelper::GetMyUnit(scene));
    return worlds != nullptr ? WorldComponentSystem::GetTap(*worlds) : nullptr;
}

KivTask<> WinStageEventFeatureActive::Run(EntityScene& scene, WinStageEvent) {
    if (IdleTapComponent* tap = WorldFeatureGates::TapOfPlayer(scene)) IdleTapComponentSystem::Activate(*tap);
    co_return;
}

KivTask<> WinRaceEventFeatureActivate::Run(EntityScene& scene, WinRaceEvent) {
    if (IdleTapComponent* tap = WorldFeatureGates::TapOfPlayer(scene)) IdleTapComponentSystem::Activate(*tap);
    co_return;
}

} // namespace Quarvel
