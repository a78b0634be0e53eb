/*
 * Drives a rival car: Init gives it a speed factor by its index and leaves it standing,
 * EnableControls lets it go, and FixedUpdate then accelerates it, reacts to the car ahead and
 * moves it.
 */
#include "escape/NpcCarController.h"

#include "escape/CityEscapeManager.h"
#include "platform/Node.h"
#include "tables/Tables.h"

#include <cmath>

namespace Quarvel {

void NpcCarController::Init(CityEscapeManager& manager) {
    cityEscapeManager = &manager;
    const std::vector<float>& muls = Config().NpcInitSpeedMul;
    // The tables' rules give every rival a factor; a rival past the list drives at the player's.
    const float mul = index >= 0 && static_cast<size_t>(index) < muls.size() ? muls[static_cast<size_t>(index)] : 1.0f;
    OriginSpeedMul = SpeedMul = mul;
    // Reaches top speed in NpcAccelerateTime seconds; a time of 0 would divide by zero, so it then
    // takes one second.
    acceleration = Config().NpcAccelerateTime > 0 ? MaxSpeed() / Config().NpcAccelerateTime : MaxSpeed();
    _targetPos = Position();
    currentPos = _targetPos;
    LaneRange();
    currentSpeed = 0;
    canMove = false;
    isChangeLine = false;
    Slowdown = false;
    isDrifting = false;
    isRight = Position().z > laneZMin + (laneZMax - laneZMin) * 0.5f;
    InitPerformanceCount();
}

void NpcCarController::EnableControls() {
    canMove = true;
    PlayStartAnim().Coroutine();
}

void NpcCarController::FixedUpdate() {
    if (ChasePaused()) return;
    CountSpeedUp();
    if (!CanStep()) return;
    // A held rival skips this, so acceleration does not fight the following code over
    // currentSpeed.
    if (!Slowdown) currentSpeed = Platform::ClampLowFirst(currentSpeed + acceleration * StepTime(), 0, MaxSpeed());
    // No probing during a lane change.
    if (isChangeLine) ResetFollowingNpc();
    else if (ProbeAhead(true)) HandleFollowingNpc();
    else ResetFollowingNpc();
    CommonMovement();
    UpdateDirection();
}

} // namespace Quarvel
