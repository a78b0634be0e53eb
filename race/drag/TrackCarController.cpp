/*
 * Drives one car down a straight track along x, with z for sideways moves. InitController resets
 * the run and loads its data through SetData; after that FixedUpdate calls Step while the car
 * plays and copies the resulting position to the scene node. Step ties the parts together: the
 * gear gives the speed cap, the needle from GetTurnValue decides whether acceleration decays, and
 * the distance from the start gives the finish. Shifts from Gear or AiGear go through Effect,
 * which sets the acceleration and the shift counters.
 */
#include "race/drag/TrackCarController.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "race/RaceHelper.h"
#include "race/view/UnitRaceView.h"
#include "tables/Tables.h"
#include "ui/PlayerSettings.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Quarvel {

void TrackCarController::Awake() { sceneObjectEntityIdComponent = NodePtr() == nullptr ? nullptr : NodePtr()->GetComponent<SceneObjectEntityIdComponent>(); }

const DocStageConfig& TrackCarController::Config() const {
    // SetData from a unit leaves config null, so such a car uses the loaded tables.
    return data_.config != nullptr ? *data_.config : ItemHelper::LoadedTables().TbStageConfig;
}

void TrackCarController::SetUnit(Unit* unit) {
    unit_ = unit == nullptr ? Ref<Unit>() : Ref<Unit>(*unit);
    if (sceneObjectEntityIdComponent != nullptr) sceneObjectEntityIdComponent->Set(unit);
}

Unit* TrackCarController::GetUnit() const {
    if (sceneObjectEntityIdComponent == nullptr || !unit_ || unit_->IsDisposed()) return nullptr;
    return unit_.get();
}

void TrackCarController::InitController(bool canPlayerControl) {
    canPlayerControl_ = canPlayerControl;
    IsPlaying(false);
    isFinished = false;
    isPerfect_ = false;
    SetData();
    currentGear = 1;
    acceleration = 1;
    speedUpResetTime = 0;
    speedUpMul = 1;
    raceFinishTime = 0;
    Platform::Vec3 at = NodePtr() != nullptr ? NodePtr()->Position() : Platform::Vec3{};
    // The start x from which distanceTraveled measures.
    originX_ = at.x;
    newPosX = at.x;
    newPosZ = at.z;
    perfectCount = greatCount = hitCount = 0;
}

void TrackCarController::SetData() {
    // Without a unit the earlier data_ stays, so values given through the other overload survive
    // InitController.
    if (Unit* unit = GetUnit()) {
        TrackCarData d;
        d.maxSpeed = RaceHelper::GetMaxSpeed(*unit);
        d.isBotUnit = RaceHelper::IsBotUnit(*unit);
        d.trackLength = RaceHelper::GetRaceTrackLength(*unit);
        GameStatsComponent* stats = UnitHelper::GetMyGameStats(*unit);
        d.playerHasGear = stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasGear);
        data_ = d;
    }
    gearSpeedLimits = RaceHelper::GetGearSpeedLimits(Config(), data_.maxSpeed);
    trackLength = data_.trackLength;
    PlayIdleAnim();
}

void TrackCarController::SetData(const TrackCarData& data) {
    data_ = data;
    gearSpeedLimits = RaceHelper::GetGearSpeedLimits(Config(), data_.maxSpeed);
    trackLength = data_.trackLength;
}

void TrackCarController::EnableControls(int32_t controllerId) {
    CarController::EnableControls(controllerId);
    // Calls SetAcceleration rather than Effect, so the start gets Green acceleration without
    // counting as a perfect shift.
    SetAcceleration(ShiftType::Green);
    PlayStartAnim();
}

void TrackCarController::DisableControls() {
    CarController::DisableControls();
    currentSpeed = 0;
    PlayIdleAnim();
}

void TrackCarController::HorizontalPosition(float value) {
    CarController::HorizontalPosition(value);
    if (!canPlayerControl_ || value == 0) return;
    float dt = Platform::Host::Instance() != nullptr ? static_cast<float>(Platform::Host::Instance()->DeltaTime()) : 0.f;
    // Only the target moves here; FixedUpdate carries it to the node. A value of 0.5 over 0.02 s
    // shifts it by 0.1 at the default multiplier.
    newPosZ += HorizontalMoveMul * value * dt;
}

void TrackCarController::SetAcceleration(ShiftType type) {
    // The speed at the shift becomes the bottom of the needle's climb in GetTurnValue.
    preGearSpeed = currentSpeed;
    acceleration = RaceHelper::GetAcceleration(Config(), data_.maxSpeed, data_.isBotUnit, currentSpeed, type, currentGear);
}

void TrackCarController::Effect(ShiftType type) {
    SetAcceleration(type);
    switch (type) {
    case ShiftType::Orange:
        isPerfect_ = false;
        greatCount += 1;
        break;
    case ShiftType::Green:
        // hitCount counts Greens that follow a Green: three in a row give perfectCount 3 and
        // hitCount 2. Orange and Red break the row, None leaves it alone.
        if (isPerfect_) hitCount += 1;
        else isPerfect_ = true;
        perfectCount += 1;
        break;
    case ShiftType::Red:
        isPerfect_ = false;
        break;
    case ShiftType::None:
        break;
    }
}

void TrackCarController::Gear(ShiftType type) {
    // The gear goes up before Effect, because the acceleration is looked up for the new gear.
    currentGear += 1;
    Effect(type);
    if (PlayerSettings::VibrationOn()) CarFeedback::Vibrate();
}

void TrackCarController::AiGear() {
    // A bot waits until its needle is in the red range, and shifts at most once per step.
    if (!IsRedRangeAndNotMaxGear()) return;
    currentGear += 1;
    // 1 or 2: Orange or Green, one half each.
    auto type = static_cast<ShiftType>(random != nullptr ? random->RangeIntExcl(1, 3) : 2);
    Effect(type);
}

float TrackCarController::RawAcceleration() const {
    // Staying in a gear too long costs acceleration: 8 becomes 0.8 at the default decay. The last
    // gear is exempt, as there is nothing to shift to.
    return IsRedRangeAndNotMaxGear() ? acceleration * accelerationDecay : acceleration;
}

float TrackCarController::CalculateAcceleration() const { return RawAcceleration() * speedUpMul; }

void TrackCarController::Step(float dt) {
    // Read before AiGear, so a bot's shift raises the cap from the next step on.
    float cap = GetGearSpeed();
    if (cap < 0) throw std::invalid_argument("TrackCarController: a negative gear cap");
    currentSpeed += dt * RawAcceleration() * speedUpMul;
    currentSpeed = std::fmin(std::fmax(currentSpeed, 0.f), cap);
    if (IsBot()) AiGear();

    float before = distanceTraveled();
    // Runs before the isFinished check: a finished car that still plays rolls on, while its time
    // stays frozen.
    newPosX += currentSpeed * MoveMul * dt;
    if (isFinished) return;
    float after = distanceTraveled();
    // Already at the line when the step began, as on a track of length 0: no time is added.
    if (before >= trackLength) {
        isFinished = true;
    } else if (after >= trackLength) {
        // The crossing lies inside this step: take its share of the step, linearly.
        raceFinishTime += dt * ((trackLength - before) / (after - before));
        isFinished = true;
    } else {
        raceFinishTime += dt;
    }
}

void TrackCarController::FixedUpdate() {
    if (!IsPlaying()) return;
    Step(static_cast<float>(Platform::Host::FixedDeltaTime()));
    Platform::Node* node = NodePtr();
    if (node == nullptr) return;
    Platform::Vec3 at = node->Position();
    Platform::Vec3 target{newPosX, at.y, newPosZ};
    // If there is no body, or it does not take the move, the node is placed directly. The height
    // stays the node's own.
    if (auto* body = node->GetComponent<Platform::Rigidbody>(); body != nullptr && body->MovePosition(target)) return;
    node->SetPosition(target);
}

float TrackCarController::GetTurnValue() const {
    const DocStageConfig& cfg = Config();
    bool guide = !data_.playerHasGear && currentGear < 2;
    // This list is indexed by the gear itself, while gearSpeedLimits is indexed by gear minus one.
    // A gear outside the list makes at() throw.
    float start = guide ? cfg.GuildStartPosition : cfg.GearStartPositionList.at(static_cast<size_t>(currentGear));
    float span = GetGearSpeed() - preGearSpeed;
    // A gear capped at or below its entry speed has nowhere to climb: the needle is at the top.
    if (span <= 0) return 1;
    // Maps entry speed to start and the gear's cap to 1. With start 0.2, entry speed 20, cap 60
    // and current speed 40 the needle is at 0.2 + 0.8 * 20 / 40 = 0.6.
    return start + (1 - start) * (currentSpeed - preGearSpeed) / span;
}

float TrackCarController::GetGearSpeed() const {
    if (gearSpeedLimits.empty()) return 0;
    // Gears outside the list use its nearest end: gear 0 takes the first limit, and gear 7 of six
    // takes the sixth.
    int index = std::min(std::max(currentGear, 1), static_cast<int>(gearSpeedLimits.size())) - 1;
    return gearSpeedLimits[static_cast<size_t>(index)];
}

float TrackCarController::GetMaxSpeed() const { return gearSpeedLimits.empty() ? 0.f : gearSpeedLimits.back(); }

float TrackCarController::GetSpeedProgress() const {
    float max = GetMaxSpeed();
    return max > 0 ? currentSpeed / max : 0.f;
}

double TrackCarController::GetRaceProgress() const {
    // Can exceed 1 once the car has rolled past the line; a track without length counts as done.
    return trackLength > 0 ? static_cast<double>(distanceTraveled()) / trackLength : 1.0;
}

float TrackCarController::distanceTraveled() const { return std::fabs(newPosX - originX_); }

bool TrackCarController::IsRedRangeAndNotMaxGear() const {
    return !RaceHelper::IsMaxGear(currentGear) && RaceHelper::IsRedRange(Config(), GetTurnValue(), currentGear);
}

float TrackCarController::ExpectedFinishTime() const {
    if (isFinished) return raceFinishTime;
    float speed = GetMoveSpeed();
    // A standing car gets infinity, which places it behind any car with a finite time.
    if (speed <= 0) return std::numeric_limits<float>::infinity();
    // With 10 s elapsed and 200 units left at speed 50, the result is 14 s.
    return raceFinishTime + (trackLength - distanceTraveled()) / speed;
}

void TrackCarController::PlayIdleAnim() {
    Unit* unit = GetUnit();
    auto* view = unit == nullptr ? nullptr : unit->GetComponent<UnitStageView>();
    // A car without a unit or stage view skips the animation, so SetData also works in a race
    // without units.
    if (view == nullptr) return;
    if (const DocAnim* anim = UnitHelper::GetUniAnim(unit, nullptr, true)) UnitStageViewSystem::PlayAnim(*view, anim->RaceIdleAnim, 1, true);
}

void TrackCarController::PlayStartAnim() {
    Unit* unit = GetUnit();
    auto* view = unit == nullptr ? nullptr : unit->GetComponent<UnitStageView>();
    if (view == nullptr) return;
    if (const DocAnim* anim = UnitHelper::GetUniAnim(unit, nullptr, true)) UnitStageViewSystem::PlayAnim(*view, anim->RaceDriftAnim, 1, true);
}

KivTask<> TrackCarController::UseSpeedUpItem(float value, float duration) {
    speedUpValue = value;
    speedUpResetTime = duration;
    while (speedUpResetTime > 0 && IsPlaying()) {
        float dt = Platform::Host::Instance() != nullptr ? static_cast<float>(Platform::Host::Instance()->DeltaTime()) : 0.f;
        speedUpResetTime -= dt;
        // A value of 0.5 multiplies the acceleration by 1.5; the gear's speed cap still holds. The
        // pass that uses up the time sets the factor back to 1.
        speedUpMul = speedUpResetTime > 0 ? 1 + value : 1;
        TimeScaleComponent* time = TimeScaleComponent::Instance;
        if (time == nullptr || !time->ScaleTimerComponent) co_return;
        // Waits about one frame between passes; the cast drops fractions of a millisecond, so 16.6
        // becomes 16.
        co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, static_cast<int64_t>(dt * 1000));
    }
}

} // namespace Quarvel
