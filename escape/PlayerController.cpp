/*
 * Drives the player's car through the chase and scores it. Each step sets speed and gear first,
 * then Move probes ahead, follows or frees the car, runs the score timers and moves the body.
 * Slowdown ties these together: it is true while the car is held behind another, stops normal
 * acceleration, and its end counts as a dodge. Points go through AddScore, which adds to the total
 * and tells the manager and the chase window; DisableControls ends both scoring and new sounds.
 */
#include "escape/PlayerController.h"

#include "escape/CityEscapeManager.h"
#include "escape/ObstacleDetector.h"
#include "escape/PoliceCar.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/AudioSource.h"
#include "platform/Node.h"
#include "tables/Tables.h"
#include "ui/PlayerSettings.h"
#include "ui/VibrationViewComponent.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/SkeletonViewComponent.h"

#include <cmath>

namespace Quarvel {

namespace {

constexpr const char* TailLightSlot = "高光/尾灯";
// Accumulated steps may land a hair past a whole number of seconds.
constexpr float TimeTolerance = 1e-4f;

SkeletonViewComponent* Skeleton(UnitEscapeView* view) { return view == nullptr ? nullptr : view->GetComponent<SkeletonViewComponent>(); }

void Vibrate() {
    if (PlayerSettings::VibrationOn()) VibrationViewComponentSystem::Play(nullptr);
}

} // namespace

const char* ScoreTypeName(ScoreType type) {
    switch (type) {
    case ScoreType::Great: return "Great";
    case ScoreType::Perfect: return "Perfect";
    case ScoreType::Plice: return "Plice";
    case ScoreType::Helicopter: return "Helicopter";
    case ScoreType::Drift: return "Drift";
    case ScoreType::ContinueDodge: return "ContinueDodge";
    case ScoreType::SpeedLimit: return "SpeedLimit";
    case ScoreType::Surpass: return "Surpass";
    case ScoreType::KeepFirst: return "KeepFirst";
    case ScoreType::Hit: return "Hit";
    }
    return "?";
}

// Puts the car at rest in first gear with an empty score. The target starts at the present
// position, so the first step does not pull the car elsewhere.
void PlayerController::Init(CityEscapeManager& manager) {
    cityEscapeManager = &manager;
    isDrifting = Slowdown = isRight = isChangeLine = false;
    _targetPos = Position();
    currentPos = _targetPos;
    LaneRange();
    laneVelocityZ = 0;
    dropValue = 0;
    OriginSpeedMul = SpeedMul = 1;
    speedUpResetTime = 0;
    acceleration = Config().PlayerAccelerateTime > 0 ? MaxSpeed() / Config().PlayerAccelerateTime : MaxSpeed();
    currentSpeed = 0;
    canMove = isFinished = false;
    rank = 4;
    totalScore = 0;
    lastScore = 0;
    curGear = 1;
    curGearSpeed = preGearSpeed = 1;
    continueDodgeWindow_ = 0;
    if (helicopterLight) helicopterLight->SetActive(false);
    InitPerformanceCount();
}

void PlayerController::EnableControls() {
    canMove = true;
    PlayStartAnim().Coroutine();
}

void PlayerController::RunTouchAction() {
    // A drag ends the guide only while this flag is set.
    if (!touchActionFinishGuide) return;
    if (CityEscapeManager* manager = cityEscapeManager.Get()) manager->FinishGuide();
}

void PlayerController::FixedUpdate() {
    if (ChasePaused()) return;
    CountSpeedUp();
    if (!CanStep()) return;
    Speed();
    Gear();
    Move();
    const Platform::Vec3 at = Position();
    // Taken after Move, so the side matches the car's new z.
    isRight = at.z > laneZMin + (laneZMax - laneZMin) * 0.5f;
}

// With dropValue 0.5 and a top speed of 100, a running speed-up accelerates 1.5 times as fast and
// caps at 150. Once it ends, the clamp brings the speed back to 100 in one step. A held car
// returns early because HandleFollowing sets its speed.
void PlayerController::Speed() {
    if (Slowdown) return;
    const float boost = speedUpResetTime > 0 ? 1 + dropValue : 1;
    currentSpeed += boost * acceleration * StepTime();
    GetGearSpeed();
    currentSpeed = Platform::ClampLowFirst(currentSpeed, 0, boost * MaxSpeed());
}

float PlayerController::GearTop(int32_t gear) const {
    const std::vector<float>& bands = Config().GearRangeList;
    // Gears outside 1 to 6 are clamped before indexing, and a gear with no band in the list uses
    // the full top speed.
    const size_t i = static_cast<size_t>(std::max(1, std::min(6, gear)) - 1);
    return i < bands.size() ? MaxSpeed() * bands[i] : MaxSpeed();
}

std::pair<float, float> PlayerController::GetGearSpeedRnage() const {
    if (curGear < 2 || curGear > 6) return {0.0f, GearTop(1)};
    return {GearTop(curGear - 1), GearTop(curGear)};
}

float PlayerController::GetGearSpeed() {
    // Covers a tenth of the remaining gap per call: from 1 toward 11 it gives 2, then 2.9.
    curGearSpeed += (GearTop(curGear) - curGearSpeed) * 0.1f;
    return curGearSpeed;
}

// Shifts at most one gear per step. If gear 2 spans 10 to 30, speed 32 shifts up to 3 and speed 9
// shifts down to 1.
void PlayerController::Gear() {
    const auto [low, high] = GetGearSpeedRnage();
    if (high <= currentSpeed) {
        preGearSpeed = currentSpeed;
        curGear = std::min(curGear + 1, 6);
    } else if (low >= currentSpeed) {
        curGear = std::max(1, std::min(6, curGear - 1));
        // Read after curGear changes, so this is the lower bound of the new gear.
        preGearSpeed = GetGearSpeedRnage().first;
    }
}

void PlayerController::Move() {
    // Following comes first because it sets the target and Slowdown that the rest of the step
    // uses.
    if (ProbeAhead(CanDetect())) HandleFollowing();
    else ResetFollowing();
    Check();
    const float dt = StepTime();
    // Read only now, since HandleFollowing may already have moved the body.
    const Platform::Vec3 at = Position();
    const float targetZ = Platform::ClampLowFirst(_targetPos.z, laneZMin, laneZMax);
    // laneVelocityZ carries the sideways speed from step to step; resetting it in between would
    // make the steering jerk.
    const float z = Platform::SmoothDamp(at.z, targetZ, laneVelocityZ, laneSmoothTime, dt);
    const float maxX = realCurrentSpeed() * SpeedMul * dt;
    const float dx = _targetPos.x - at.x;
    // The step along x is limited by speed: at speed 20, factor 1 and 0.02 s it is at most 0.4,
    // and a nearer target is hit exactly instead of overshot.
    const float x = std::fabs(dx) <= maxX ? _targetPos.x : at.x + (dx > 0 ? maxX : -maxX);
    currentPos = {x, at.y, z};
    MoveBody(currentPos);
}

// Matches the slower of the two cars. With an ideal distance of 5, a gap of 8 eases speed and
// position toward the follow point, a gap of 3 locks onto it, and a gap of 1 eases to 80 percent
// of the slower speed to open the gap.
void PlayerController::HandleFollowing() {
    BaseCar* other = AheadCar();
    if (other == nullptr) return;
    const float dt = StepTime();
    const float refSpeed = std::fmin(other->currentSpeed, currentSpeed);
    const float refMul = std::fmin(other->SpeedMul, SpeedMul);
    const float otherX = other->Position().x;
    const float gap = std::fabs(otherX - Position().x);
    const float followX = otherX - idealFollowDistance;
    if (gap > idealFollowDistance) {
        currentSpeed += (refSpeed - currentSpeed) * Platform::Clamp01(dt * SpeedSmoothMul());
        SpeedMul += (refMul - SpeedMul) * Platform::Clamp01(dt * speedMulSmoothMul);
        _targetPos.x += (followX - _targetPos.x) * Platform::Clamp01(dt * posSmoothMul);
    } else if (gap < 2) {
        currentSpeed += (0.8f * refSpeed - currentSpeed) * Platform::Clamp01(dt * SpeedSmoothMul());
        SpeedMul = refMul;
    } else {
        currentSpeed = refSpeed;
        SpeedMul = refMul;
        _targetPos.x = followX;
        MoveBody(_targetPos);
    }
    // This method runs every step while held, so the flag limits the police call, brake sound,
    // tail light and vibration to the first one.
    if (Slowdown) return;
    Slowdown = true;
    CityEscapeManager* manager = cityEscapeManager.Get();
    if (manager != nullptr && manager->policeCar != nullptr) manager->policeCar->Approach();
    CityEscapeViewSystem::SetSpeedLines(cityEscapeManager.Get(), false);
    if (SkeletonViewComponent* skeleton = Skeleton(View())) SkeletonViewComponentSystem::SetSlotAttachment(*skeleton, TailLightSlot, TailLightSlot);
    PlaySound(brakeSound.Get(), false);
    Vibrate();
}

// Undoes the held state once, then restores the car's own speed factor and moves the target on
// along x every free step.
void PlayerController::ResetFollowing() {
    if (Slowdown) {
        Slowdown = false;
        if (SkeletonViewComponent* skeleton = Skeleton(View())) SkeletonViewComponentSystem::RemoveSlotAttachment(*skeleton, TailLightSlot);
        if (!isDrifting) PlayStartAnim().Coroutine();
    }
    SpeedMul = OriginSpeedMul;
    if (isDrifting) {
        // No forward target while drifting, so Move adds no distance of its own along x.
        _targetPos.x = Position().x;
        return;
    }
    CityEscapeViewSystem::SetSpeedLines(cityEscapeManager.Get(), true);
    _targetPos.x += realCurrentSpeed() * SpeedMul * StepTime();
}

void PlayerController::Dodged() {
    const DocCityEscapeConfig& c = Config();
    // dodgeTime is how long the car was held: with DodgeTime 1, release after 0.8 s scores Perfect
    // and after 1.5 s Great.
    AddScore(dodgeTime <= c.DodgeTime + TimeTolerance ? ScoreType::Perfect : ScoreType::Great);
    dodgeTime = 0;
    // A dodge inside the window of the one before scores again and opens a new window.
    if (isContinueDodge && continueDodgeTime <= c.ContinueDodgeTime + TimeTolerance) AddScore(ScoreType::ContinueDodge);
    isContinueDodge = true;
    continueDodgeTime = 0;
}

void PlayerController::Check() {
    const DocCityEscapeConfig& c = Config();
    const float dt = StepTime();
    if (Slowdown) dodgeTime += dt;
    else if (dodgeTime > 0) Dodged();
    // The window stands still while the car is held, so time behind the next car does not use it
    // up.
    if (isContinueDodge && !Slowdown) {
        continueDodgeTime += dt;
        if (continueDodgeTime > c.ContinueDodgeTime + TimeTolerance) {
            isContinueDodge = false;
            continueDodgeTime = 0;
        }
    }
    if (currentSpeed >= MaxSpeed()) {
        maxSpeedTime += dt;
        if (maxSpeedTime + TimeTolerance >= c.MaxSpeedTime) {
            AddScore(ScoreType::SpeedLimit);
            maxSpeedTime = 0;
        }
    } else {
        // Dropping below top speed starts the count again; only an unbroken stretch scores.
        maxSpeedTime = 0;
    }
    if (isFirst) {
        keepFirst += dt;
        if (keepFirst + TimeTolerance >= c.KeepFirstTime) {
            keepFirst = 0;
            AddScore(ScoreType::KeepFirst);
        }
    } else {
        // Losing first place likewise discards the time collected so far.
        keepFirst = 0;
    }
}

float PlayerController::ScoreFactor(const DocCityEscapeConfig& c, ScoreType type) {
    switch (type) {
    case ScoreType::Great: return c.GreatMul;
    case ScoreType::Perfect: return c.PerfectMul;
    case ScoreType::Plice: return c.PoliceMul;
    case ScoreType::Helicopter: return c.HelicopterMul;
    case ScoreType::Drift: return c.PerfectDriftMul;
    case ScoreType::ContinueDodge: return c.ContinuousDodgingMul;
    case ScoreType::SpeedLimit: return c.SpeedLimitMul;
    case ScoreType::Surpass: return c.SurpassNpcMul;
    case ScoreType::KeepFirst: return c.KeepFirstMul;
    case ScoreType::Hit: return c.HitMul;
    }
    return 0;
}

// A factor of 1.5 on a base of 101 gives 151. Negative factors take points away and floor moves
// them further from zero: -0.5 gives -51.
int64_t PlayerController::AddScore(ScoreType type) {
    lastScore = 0;
    if (isFinished) return 0;
    const DocCityEscapeConfig& c = Config();
    const float points = std::floor(ScoreFactor(c, type) * static_cast<float>(c.BaseScore));
    // Written as two negated tests so that NaN leaves here as well as zero, before the cast to an
    // integer.
    if (!(points > 0) && !(points < 0)) return 0;
    lastScore = static_cast<int64_t>(points);
    totalScore += lastScore;
    if (type == ScoreType::Helicopter && helicopterLight) helicopterLight->SetActive(true);
    // The total is the car's; the chase window only shows it.
    if (CityEscapeManager* manager = cityEscapeManager.Get()) {
        manager->Notify(ChaseEvent{ChaseEvent::Kind::Score, isRight, type, lastScore});
        CityEscapeViewSystem::Scored(manager, type, lastScore);
    }
    return lastScore;
}

// The score, sound and vibration happen at once, even without a view; the rest waits for the
// animation.
KivTask<> PlayerController::Approach() {
    AddScore(ScoreType::Hit);
    PlaySound(brakeSound.Get(), false);
    Vibrate();
    UnitEscapeView* view = View();
    if (SkeletonViewComponent* skeleton = Skeleton(view)) SkeletonViewComponentSystem::SetSlotAttachment(*skeleton, TailLightSlot, TailLightSlot);
    if (view == nullptr) co_return;
    // Keeps the view object alive across the wait. After it the code uses only this reference and
    // no member of the car.
    Ref<UnitEscapeView> held(*view);
    co_await UnitEscapeViewSystem::PlayApproachAnim(held);
    // The view may have been disposed during the animation, and then its skeleton must not be
    // touched.
    if (held->IsDisposed()) co_return;
    if (SkeletonViewComponent* skeleton = Skeleton(held.get())) SkeletonViewComponentSystem::RemoveSlotAttachment(*skeleton, TailLightSlot);
}

void PlayerController::StartCurve() {
    isDrifting = true;
    PlaySound(driftSound.Get(), true);
}

// StopSound does not look at isFinished, so a looping drift sound can still be ended after the
// finish.
void PlayerController::EndCurve() {
    isDrifting = false;
    StopSound(driftSound.Get());
}

void PlayerController::PlaySound(Platform::AudioSource* source, bool loop) {
    if (isFinished || source == nullptr || AudioPlayerViewComponent::Instance == nullptr) return;
    AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(*AudioPlayerViewComponent::Instance), source, loop).Coroutine();
}

void PlayerController::StopSound(Platform::AudioSource* source) {
    if (source != nullptr) source->Stop();
}

// Compares z only, so this tells whether the lane move is within 1 unit of done, whatever the
// distance along x.
bool PlayerController::IsReachTarget() const { return std::fabs(Position().z - _targetPos.z) < 1; }

// Cars ahead are ignored until the player has passed the start point; with no manager or start
// point, probing is on from the beginning.
bool PlayerController::CanDetect() const {
    CityEscapeManager* manager = cityEscapeManager.Get();
    Platform::Node* start = manager == nullptr ? nullptr : manager->StartPoint();
    return start == nullptr || Position().x > start->Position().x;
}

} // namespace Quarvel
