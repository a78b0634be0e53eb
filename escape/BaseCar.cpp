/*
 * Supplies the building blocks of a car's fixed step: probing the lanes, following or overtaking
 * the car ahead, moving the body and counting down a speed-up. They communicate through fields:
 * ProbeAhead sets canChangeLine, HandleFollowingNpc turns that into a new target and speed,
 * CommonMovement moves toward the target, and UpdateDirection notes when a lane is reached.
 * ProbeAhead therefore has to run before HandleFollowingNpc. The animation helpers look the unit's
 * view up on each call and do nothing when there is none.
 */
#include "escape/BaseCar.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/LoginHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/ObstacleDetector.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Rigidbody.h"
#include "tables/Tables.h"

#include <cmath>

namespace Quarvel {

bool ChasePaused() { return TimeScaleComponent::Instance != nullptr && TimeScaleComponent::Instance->isTimePause; }

void BaseCar::Awake() {
    if (sceneObjectEntityIdComponent == nullptr) sceneObjectEntityIdComponent = GetNode().GetComponent<SceneObjectEntityIdComponent>();
}

const DocCityEscapeConfig& BaseCar::Config() const {
    if (CityEscapeManager* manager = cityEscapeManager.Get()) return manager->Config();
    return CityEscapeManager::TablesConfig();
}

float BaseCar::MaxSpeed() const {
    CityEscapeManager* manager = cityEscapeManager.Get();
    return manager == nullptr ? 0.0f : manager->baseSpeed;
}

// Zero without a manager, since MaxSpeed is then zero; following at a distance then leaves
// currentSpeed unchanged.
float BaseCar::SpeedSmoothMul() const { return speedSmoothMul * MaxSpeed() * std::fabs(1 - Config().PedestrianCarSpeedMul); }

// Leaves out SpeedMul, which callers multiply in themselves.
float BaseCar::realCurrentSpeed() const { return currentSpeed * Config().UnitSpeedMul; }

float BaseCar::distance() const { return std::fabs(Position().x - offset.x); }

Platform::Vec3 BaseCar::Position() const { return GetNode().Position(); }

float BaseCar::StepTime() { return static_cast<float>(Platform::Host::FixedDeltaTime()); }

bool BaseCar::CanStep() const { return !ChasePaused() && canMove && cityEscapeManager; }

// Resolved anew on each call through the client's current scene, so the result is null whenever
// the id, a scene or the unit is absent.
Unit* BaseCar::GetUnit() const {
    if (sceneObjectEntityIdComponent == nullptr || sceneObjectEntityIdComponent->EntityId == 0) return nullptr;
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    return current == nullptr ? nullptr : UnitHelper::Get(*current, sceneObjectEntityIdComponent->EntityId);
}

UnitEscapeView* BaseCar::View() const {
    Unit* unit = GetUnit();
    return unit == nullptr ? nullptr : unit->GetComponent<UnitEscapeView>();
}

void BaseCar::LaneRange() {
    const std::vector<float>& range = Config().UnitZRange;
    // With fewer than two values the lane limits stay as they were.
    if (range.size() < 2) return;
    laneZMin = range[0];
    laneZMax = range[1];
}

void BaseCar::InitPerformanceCount() {
    // A speed-up still running ends at the next CountSpeedUp, which finds no time left and
    // switches its effects off.
    speedUpResetTime = 0;
    dodgeTime = continueDodgeTime = maxSpeedTime = keepFirst = 0;
    isContinueDodge = isFirst = false;
    PlayIdleAnim();
}

void BaseCar::PlayIdleAnim() {
    UnitEscapeView* view = View();
    const DocAnim* anim = view == nullptr ? nullptr : UnitEscapeViewSystem::GetUniAnim(*view);
    if (anim != nullptr) UnitEscapeViewSystem::PlayAnim(*view, anim->RaceIdleAnim, 1, true, true);
}

void BaseCar::PlayRunAnim() {
    UnitEscapeView* view = View();
    const DocAnim* anim = view == nullptr ? nullptr : UnitEscapeViewSystem::GetUniAnim(*view);
    if (anim != nullptr) UnitEscapeViewSystem::PlayAnim(*view, anim->RaceDriftAnim, 1, true, true);
}

KivTask<> BaseCar::PlayStartAnim() {
    UnitEscapeView* view = View();
    const DocAnim* anim = view == nullptr ? nullptr : UnitEscapeViewSystem::GetUniAnim(*view);
    if (anim == nullptr) co_return;
    // The view reference, the drift name and the token are locals, so nothing after the wait
    // touches the car itself.
    Ref<UnitEscapeView> held(*view);
    const std::string drift = anim->RaceDriftAnim;
    const float seconds = UnitEscapeViewSystem::PlayAnim(*held, anim->RaceStartAnim, 1, false, true);
    std::shared_ptr<KivCancellationToken> token = held->animCancellationToken;
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // The length is in seconds and the timer takes milliseconds: 1.5 becomes 1500. Without a timer
    // the drift animation follows at once.
    if (seconds > 0 && time != nullptr && time->ScaleTimerComponent)
        co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, static_cast<int64_t>(seconds * 1000),
                                                      KivCancellationTokenRef(token.get()));
    // A different or disposed token means this start animation no longer owns the view, so the
    // drift must not replace whatever plays now.
    if (held->IsDisposed() || token != held->animCancellationToken || token->IsDispose()) co_return;
    UnitEscapeViewSystem::PlayAnim(*held, drift, 1, true, true);
}

void BaseCar::PlayLaneChangeAnim(float v) {
    if (isDrifting) return;
    if (UnitEscapeView* view = View()) UnitEscapeViewSystem::PlayLaneChangeAnim(*view, v);
}

void BaseCar::PlayLaneChangeReturnAnim() {
    if (isDrifting) return;
    if (UnitEscapeView* view = View()) UnitEscapeViewSystem::PlayLaneChangeReturnAnim(Ref<UnitEscapeView>(*view)).Coroutine();
}

void BaseCar::MoveBody(Platform::Vec3 position) {
    if (auto* body = GetNode().GetComponent<Platform::Rigidbody>()) body->MovePosition(position);
    else GetNode().SetPosition(position);
}

void BaseCar::CommonMovement() {
    const float dt = StepTime();
    const Platform::Vec3 at = Position();
    // The clamped value is stored back, so later steps also start from a target inside the lanes.
    _targetPos.z = Platform::ClampLowFirst(_targetPos.z, laneZMin, laneZMax);
    const float maxX = realCurrentSpeed() * SpeedMul * dt;
    const float dx = _targetPos.x - at.x;
    // Landing exactly on the target when it is within one step avoids overshooting and swinging
    // back.
    const float x = std::fabs(dx) <= maxX ? _targetPos.x : at.x + (dx > 0 ? maxX : -maxX);
    // At lane speed 5 and a 0.02 s step this is 0.1, so crossing from -5 to -11 takes about 60
    // steps.
    const float maxZ = laneChangeSpeedZ * dt;
    const float dz = _targetPos.z - at.z;
    const float z = std::fabs(dz) <= maxZ ? _targetPos.z : at.z + (dz > 0 ? maxZ : -maxZ);
    currentPos = {x, at.y, z};
    MoveBody(currentPos);
}

void BaseCar::ResetFollowingNpc() {
    Slowdown = false;
    SpeedMul = OriginSpeedMul;
    // While drifting, the target is pinned to the car's own x, so CommonMovement adds no forward
    // motion; otherwise it is pushed on by one step's travel.
    if (isDrifting) _targetPos.x = Position().x;
    else _targetPos.x += realCurrentSpeed() * SpeedMul * StepTime();
}

BaseCar* BaseCar::AheadCar() const {
    ObstacleDetector* ahead = rightDetector.Get();
    Platform::Collider* hit = ahead == nullptr ? nullptr : ahead->currentHitCollider.Get();
    return hit == nullptr ? nullptr : hit->GetNode().GetComponent<BaseCar>();
}

bool BaseCar::ProbeAhead(bool aheadCounts) {
    ObstacleDetector* front = forwardDetector.Get();
    ObstacleDetector* back = backDetector.Get();
    ObstacleDetector* ahead = rightDetector.Get();
    const bool frontBlocked = front != nullptr && front->IsBlocked();
    const bool backBlocked = back != nullptr && back->IsBlocked();
    // This side-only answer stands when nothing ahead counts.
    canChangeLine = !frontBlocked && !backBlocked;
    if (!aheadCounts || ahead == nullptr || !ahead->IsForwardBlocked()) return false;
    Platform::Collider* hit = ahead->currentHitCollider.Get();
    canChangeLine = true;
    // A side probe touching the same collider as the ahead probe does not prevent the change; a
    // different collider there means the other lane is occupied.
    if (frontBlocked && front->currentHitCollider.Get() != hit) canChangeLine = false;
    if (backBlocked && back->currentHitCollider.Get() != hit) canChangeLine = false;
    return true;
}

void BaseCar::HandleFollowingNpc() {
    // Overtaking comes first: the car regains its own speed share and aims for the opposite lane.
    // Only when that is barred does it adapt to the car ahead.
    if (canChangeLine) {
        isChangeLine = true;
        SpeedMul = OriginSpeedMul;
        _targetPos.z = isRight ? laneZMin : laneZMax;
        return;
    }
    BaseCar* other = AheadCar();
    // What was hit may not be a car, in which case speed and target stay unchanged.
    if (other == nullptr) return;
    const float dt = StepTime();
    const Platform::Vec3 at = Position();
    const float otherX = other->Position().x;
    const float followX = otherX - idealFollowDistance;
    // With a follow distance of 3.5 and the other car at x 20, the goal is 16.5. From x 10 the gap
    // is 10, so speeds and target blend toward it; from x 17 the gap is 3, so the close branch
    // applies.
    if (std::fabs(otherX - at.x) > idealFollowDistance) {
        currentSpeed += (other->currentSpeed - currentSpeed) * Platform::Clamp01(dt * SpeedSmoothMul());
        SpeedMul += (other->SpeedMul - SpeedMul) * Platform::Clamp01(dt * speedMulSmoothMul);
        // The clamp keeps the blend from passing its goal: at a 0.02 s step the default factor of
        // 100 gives 2, cut to 1, so the target lands on the goal at once.
        _targetPos.x += (followX - _targetPos.x) * Platform::Clamp01(dt * posSmoothMul);
    } else {
        // Taking the smaller value means closing in can slow this car but never speed it up.
        currentSpeed = std::fmin(currentSpeed, other->currentSpeed);
        SpeedMul = std::fmin(SpeedMul, other->SpeedMul);
        _targetPos.x = followX;
        MoveBody(_targetPos);
    }
    Slowdown = true;
}

// Between lanes neither flag changes, so isRight still names the lane being left. CommonMovement's
// exact landing on the target is what lets these comparisons succeed.
void BaseCar::UpdateDirection() {
    const float z = Position().z;
    if (Platform::ApproxEqual(z, laneZMin)) {
        isRight = false;
        isChangeLine = false;
    } else if (Platform::ApproxEqual(z, laneZMax)) {
        isRight = true;
        isChangeLine = false;
    }
}

void BaseCar::SetBoostEffects(bool on) {
    // Both effects are found by node name, so the names must match the car's object; an absent
    // node is skipped.
    if (Platform::Node* boost = GetNode().Find("加速特效")) {
        if (on) boost->SetActive(true);
        if (Platform::Node* flame = boost->Find("直线喷火特效位置")) flame->SetActive(on);
        if (!on) boost->SetActive(false);
    }
}

KivTask<> BaseCar::UseSpeedUpItem(float value, float duration) {
    // A new item replaces the remaining time and value rather than adding to them. Nothing is
    // awaited here, as CountSpeedUp does the timing.
    speedUpResetTime = duration;
    dropValue = value;
    speedUpRunning_ = true;
    SetBoostEffects(true);
    co_return;
}

void BaseCar::CountSpeedUp() {
    if (!speedUpRunning_) return;
    CityEscapeManager* manager = cityEscapeManager.Get();
    const bool running = manager != nullptr && manager->isStart;
    if (running && speedUpResetTime > 0) speedUpResetTime -= StepTime();
    // With 0.05 s left and 0.02 s steps, 0.03 and 0.01 remain after two calls, and the third goes
    // below zero and ends the boost. A stopped run or missing manager skips this return and ends
    // it immediately.
    if (running && speedUpResetTime > 0) return;
    speedUpRunning_ = false;
    SetBoostEffects(false);
    speedUpResetTime = 0;
    dropValue = 0;
}

} // namespace Quarvel
