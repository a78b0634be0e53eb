/*
 * Steers the pursuing car by probing the road both before and after its movement in a fixed step,
 * then either following the traffic found or aiming for a point behind the player. An approach
 * lives in isApproach and approachTime together: Approach starts it, ResetFollowing times it, and
 * Ram keeps the time above zero until its awaited calls end. Init seeds the target position and
 * speed that these steps build on, while Update touches nothing but the siren's volume.
 */
#include "escape/PoliceCar.h"

#include "cars/Unit.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/AudioSource.h"
#include "platform/Node.h"
#include "tables/Tables.h"
#include "ui/PlayerSettings.h"
#include "ui/media/AudioPlayerViewComponent.h"

#include <cmath>

namespace Quarvel {

PlayerController* PoliceCar::playerController() const {
    Platform::Node* node = player.Get();
    return node == nullptr ? nullptr : node->GetComponent<PlayerController>();
}

float PoliceCar::LightDistance() const { return Config().PoliceLightDistance; }
float PoliceCar::Interval() const { return Config().PoliceInterval; }
float PoliceCar::RetreatDistance() const { return Config().PoliceRetreatDistance; }

void PoliceCar::Init(CityEscapeManager& manager) {
    cityEscapeManager = &manager;
    isRight = false;
    OriginSpeedMul = SpeedMul = 1;
    // Without an accelerate time the top speed itself serves as the acceleration, which avoids a
    // division by zero. A top speed of 30 and a time of 3 give 10 per second.
    acceleration = Config().PlayerAccelerateTime > 0 ? MaxSpeed() / Config().PlayerAccelerateTime : MaxSpeed();
    isChangeLine = isApproach = false;
    Slowdown = isDrifting = false;
    approachTime = 0;
    _targetPos = Position();
    currentPos = _targetPos;
    LaneRange();
    currentSpeed = 0;
    InitPerformanceCount();
    EnableControls();
}

void PoliceCar::EnableControls() {
    canMove = true;
    Platform::AudioSource* siren = policeSirenSource.Get();
    // The siren needs both its source and the audio player; lacking either, the car can still move
    // and play its run animation.
    if (siren != nullptr && AudioPlayerViewComponent::Instance != nullptr)
        AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(*AudioPlayerViewComponent::Instance), siren, true).Coroutine();
    PlayRunAnim();
}

void PoliceCar::DisableControls() {
    if (Platform::AudioSource* siren = policeSirenSource.Get()) siren->Stop();
}

void PoliceCar::Approach() {
    // With isApproach false, a time above zero means a ram is still under way, so a new approach
    // waits until Ram sets it back.
    if (!isApproach && approachTime == 0) isApproach = true;
}

float PoliceCar::SirenVolume(float distance, float policeVolume) {
    // With a policeVolume of 0.8, a distance of 50 gives 0.5, 10 is held to 0.8 and 95 is raised
    // to 0.2.
    return Platform::ClampLowFirst(1 - distance / 100, 0.2f, policeVolume);
}

void PoliceCar::Update() {
    if (!CanStep() || !PlayerSettings::SoundOn()) return;
    Platform::AudioSource* siren = policeSirenSource.Get();
    Platform::Node* target = player.Get();
    if (siren == nullptr || target == nullptr) return;
    const float v = SirenVolume(std::fabs(target->Position().x - Position().x), Config().PoliceVolume);
    // Small differences are left alone: 0.53 against a current 0.50 writes nothing.
    if (std::fabs(v - siren->volume) > 0.05f) siren->volume = v;
}

void PoliceCar::FixedUpdate() {
    if (ChasePaused()) return;
    CountSpeedUp();
    // ProbeAndFollow and ResetFollowing use the player without a check of their own, so this test
    // has to come before them.
    if (!CanStep() || playerController() == nullptr) return;
    if (!Slowdown) currentSpeed = Platform::ClampLowFirst(currentSpeed + acceleration * StepTime(), 0, MaxSpeed());
    ProbeAndFollow();
    CommonMovement();
    ProbeAndFollow();
    UpdateDirection();
}

void PoliceCar::ProbeAndFollow() {
    if (ProbeAhead(true)) HandleFollowingNpc();
    else ResetFollowing();
    if (isChangeLine) return;
    const float z = player->Position().z;
    // Closes a share of the sideways gap on each call; the clamp keeps a long step from
    // overshooting the player's z. A lane change in progress owns z, hence the return above.
    _targetPos.z += (z - _targetPos.z) * Platform::Clamp01(StepTime());
}

void PoliceCar::ResetFollowing() {
    Slowdown = false;
    SpeedMul = OriginSpeedMul;
    PlayerController* target = playerController();
    const float dt = StepTime();
    const Platform::Vec3 at = Position();
    const Platform::Vec3 playerAt = target->Position();
    const float trailing = playerAt.x - Interval();
    const float retreat = playerAt.x - RetreatDistance();
    const float playerSpeed = target->currentSpeed;
    float x = at.x;
    if (!isDrifting) {
        if (isApproach) {
            currentSpeed = playerSpeed * Config().PoliceApproachMul;
            // The later tests override the earlier ones as the gap closes: full approach speed far
            // back, a blend towards 1.1 times the player's speed within 20, and the player's own
            // speed within 1, where the follow time starts to count.
            if (at.x >= trailing - 20) currentSpeed += (1.1f * playerSpeed - currentSpeed) * Platform::Clamp01(dt * 50);
            if (at.x >= trailing - 1) {
                currentSpeed = playerSpeed;
                approachTime += dt;
                if (approachTime >= Config().PoliceFollowTime) {
                    isApproach = false;
                    if (std::fabs(playerAt.z - at.z) <= 1) Ram(Platform::Handle<PoliceCar>(this)).Coroutine();
                    else approachTime = 0;
                }
            }
        } else if (at.x > retreat) {
            currentSpeed += (Platform::Clamp01(Config().PoliceLeaveMul) * playerSpeed - currentSpeed) * Platform::Clamp01(dt);
        } else {
            currentSpeed = playerSpeed;
        }
        x = _targetPos.x + realCurrentSpeed() * SpeedMul * dt;
    }
    // Whatever the speed says, the target stays in the band behind the player. With the player at
    // 100, an interval of 10 and a retreat distance of 30, an x of 65 becomes 70 and 95 becomes
    // 90.
    _targetPos.x = x < retreat ? retreat : (x > trailing ? trailing : x);
}

KivTask<> PoliceCar::Ram(Platform::Handle<PoliceCar> self) {
    ++self->rams;
    if (UnitEscapeView* view = self->View()) co_await UnitEscapeViewSystem::Approach(Ref<UnitEscapeView>(*view));
    // The car can be gone after either wait, so the handle is tested again before its members are
    // used.
    if (!self) co_return;
    if (PlayerController* target = self->playerController()) co_await target->Approach();
    if (self) self->approachTime = 0;
}

} // namespace Quarvel
