/*
 * Starts one obstacle spawn at the zone's first child when a PlayerCar collider enters. Enabling
 * the component looks up the manager and the spawn point and arms the zone; a spawn disarms it, so
 * later entries do nothing until it is enabled again.
 */
#include "race/series/ObstacleCreateTrigger.h"

#include "core/DebugDraw.h"
#include "core/LogPrinter.h"
#include "platform/Collider.h"
#include "platform/Node.h"
#include "race/RaceManager.h"
#include "race/series/SplineRaceManager.h"

namespace Quarvel {

void ObstacleCreateTrigger::OnEnable() {
    // A race manager of another kind gives null here, which OnTriggerEnter logs before it returns.
    raceManager = dynamic_cast<SplineRaceManager*>(RaceManager::FindInScene());
    spawnTrans = GetNode().Child(0);
    enable = true;
}

void ObstacleCreateTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (raceManager == nullptr || spawnTrans == nullptr) {
        LogPrinter::Error("raceManager or spawnTrans is null");
        return;
    }
    if (!enable || !other.GetNode().CompareTag("PlayerCar")) return;
    SplineRaceManager::InitObstacles(Platform::Handle<SplineRaceManager>(raceManager), spawnTrans, radius).Coroutine();
    enable = false;
}

void ObstacleCreateTrigger::OnDrawGizmos() {
    const Platform::Vec3 origin = GetNode().Position();
    const Platform::Node* spawn = GetNode().Child(0);
    const Platform::Vec3 direction = spawn != nullptr ? spawn->Position() - origin : GetNode().Forward() * radius;
    DebugDraw::DrawGizmoArrow(origin, direction, Platform::Color{0, 1, 0, 1}, 3, 25);
}

} // namespace Quarvel
