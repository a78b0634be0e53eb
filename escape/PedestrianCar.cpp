/*
 * Runs a traffic car that starts driving as soon as Init ends, since Init calls EnableControls
 * itself. Each step sets the speed to the top, advances the target along x, moves the body and
 * then checks whether the car has fallen far enough behind the player to be removed.
 */
#include "escape/PedestrianCar.h"

#include "escape/CityEscapeManager.h"
#include "platform/Collider.h"
#include "platform/Node.h"
#include "tables/Tables.h"

namespace Quarvel {

void PedestrianCar::Init(CityEscapeManager& manager) {
    cityEscapeManager = &manager;
    _targetPos = Position();
    currentPos = _targetPos;
    destroyDistance = Config().DestroyDistance;
    LaneRange();
    speedUpResetTime = 0;
    dropValue = 0;
    OriginSpeedMul = SpeedMul = Config().PedestrianCarSpeedMul;
    acceleration = Config().PlayerAccelerateTime > 0 ? MaxSpeed() / Config().PlayerAccelerateTime : MaxSpeed();
    currentSpeed = 0;
    isSurpass = false;
    isDrifting = false;
    InitPerformanceCount();
    EnableControls();
}

void PedestrianCar::EnableControls() {
    canMove = true;
    PlayRunAnim();
}

void PedestrianCar::OnEnable() {
    if (auto* collider = GetNode().GetComponent<Platform::Collider>()) collider->SetEnabled(true);
}

void PedestrianCar::FixedUpdate() {
    if (!CanStep()) return;
    UpdateSpeed();
    // While drifting the target is pinned to the present x, so no forward distance builds up.
    if (isDrifting) _targetPos.x = Position().x;
    else _targetPos.x += realCurrentSpeed() * SpeedMul * StepTime();
    CommonMovement();
    Platform::Node* target = player.Get();
    if (target == nullptr) return;
    const Platform::Vec3 at = Position();
    const Platform::Vec3 playerAt = target->Position();
    // Distance alone has no sign, so the x test keeps a car far ahead from being removed. Removal
    // comes last, so the step does not touch the car afterwards.
    if (at.x < playerAt.x && Platform::Vec3::Distance(at, playerAt) > destroyDistance)
        if (CityEscapeManager* manager = cityEscapeManager.Get()) manager->RemoveObstacle(*this);
}

} // namespace Quarvel
