/*
 * Drives a car's visuals and sounds from its controller's steering, pedal and normalized speed.
 * The first OnEnable runs Start, which fetches the controller, stores the configured smoke angle
 * and engine pitch and creates the skid trails. Update then applies the effects whose use flags
 * are set, with smoke, rocks and skid marks only while the car is grounded. The stored angle and
 * pitch are the bases scaled each frame, so they must be read before the first update changes
 * them.
 */
#include "race/series/CarEffects.h"

#include "platform/AssetKeyTable.h"
#include "platform/AssetStore.h"
#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "race/CarController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quarvel {

// These three readers return 0 without a controller, so the effect methods can use them with no
// null check.
float CarEffects::Steer() const { return carController_ != nullptr ? carController_->CurrentSteeringAmount() : 0.f; }
float CarEffects::Pedal() const { return carController_ != nullptr ? carController_->CurrentGasPedalAmount() : 0.f; }
float CarEffects::Normalized() const { return carController_ != nullptr ? carController_->NormalizedSpeed() : 0.f; }

namespace {

// A trail of the skid-mark template (by its asset key) at the emitter, under it.
Platform::Node* TrailAt(Platform::ParticleSystem* emitter) {
    if (emitter == nullptr) return nullptr;
    Platform::Host& host = Platform::Host::Get();
    std::vector<std::string> errors;
    // The key table is read anew on each call, which suits set-up but not a frame step. An unknown
    // key or a template that does not load gives null, and SkidMarks then skips that side.
    const Platform::AssetKeyTable keys = Platform::AssetKeyTable::ReadFolder(host.Assets().Root(), "ui/keys", errors);
    const std::optional<std::string> path = keys.Resolve("FX/SkidMarks");
    Platform::Template* tpl = path ? host.Assets().Load<Platform::Template>(*path) : nullptr;
    if (tpl == nullptr) return nullptr;
    Platform::Node* trail = host.Assets().Instantiate(*tpl, &emitter->GetNode());
    trail->SetPosition(emitter->GetNode().Position());
    trail->SetRotation(emitter->GetNode().Rotation());
    return trail;
}

} // namespace

void CarEffects::OnEnable() {
    // A component can be enabled more than once. A second Start would take the pitch and angle
    // already scaled by Update as its new bases.
    if (started_) return;
    started_ = true;
    Start();
}

void CarEffects::Start() {
    carController_ = GetNode().GetComponent<CarController>();
    if (SmokeLeft) smokeAngle_ = SmokeLeft->shapeAngle;
    for (auto* smoke : {SmokeLeft.Get(), SmokeRight.Get()})
        if (smoke != nullptr) smoke->SetEmissionEnabled(true);
    for (auto* rocks : {RocksLeft.Get(), RocksRight.Get()})
        if (rocks != nullptr) rocks->SetEmissionEnabled(false);
    if (!skidmarksLeft_) skidmarksLeft_ = TrailAt(SmokeLeft.Get());
    if (!skidmarksRight_) skidmarksRight_ = TrailAt(SmokeRight.Get());
    if (EngineSound) engineSoundPitch_ = EngineSound->pitch;
}

void CarEffects::Update() {
    if (carController_ == nullptr) return;
    if (useBodyRoll) CarBodyRoll();
    if (useWheelRoll) TurnWheels();
    if (useSFX) ManageSounds();
    // Roll, wheels and sound go on in the air; the effects below keep their last settings until
    // the car is grounded again.
    if (!carController_->IsGrounded()) return;
    if (useSmoke) SmokeControl();
    if (useRock) EmitRocks();
    if (useSkidMarks) SkidMarks();
}

void CarEffects::OnDestroy() {
    Platform::AudioSource* engine = EngineSound.Get();
    if (engine == nullptr) return;
    engine->Stop();
    Platform::Host::Get().Destroy(engine);
}

void CarEffects::ManageSounds() {
    Platform::AudioSource* engine = EngineSound.Get();
    if (engine == nullptr) return;
    const float v = Normalized(), steer = Steer();
    // At full speed and straight the volume is 1 + 0.1 = 1.1; steering at 0.6 takes off 0.2 and
    // leaves 0.9.
    engine->volume = std::fabs(v) + 0.1f - std::fabs(steer / 3);
    // Speed 0.5 and steering 0.25 give 1.5 + 0.5, twice the stored pitch. Standing still with
    // straight wheels gives 0.
    engine->pitch = engineSoundPitch_ * (std::fabs(3 * v) + std::fabs(2 * steer));
}

void CarEffects::SmokeControl() {
    for (auto* smoke : {SmokeLeft.Get(), SmokeRight.Get()}) {
        if (smoke == nullptr) continue;
        // Scaled from the stored angle, not the current one, which would shrink further every
        // frame: at half speed 25 gives 12.5 each time.
        smoke->shapeAngle = std::fabs(Normalized()) * smokeAngle_;
        smoke->startSizeMultiplier = std::fabs(Pedal()) * SmokesMultiplier;
    }
}

void CarEffects::SkidMarks() {
    // Drifting: the marks run under the rear wheels; otherwise out of sight below them.
    const float drop = std::fabs(Steer()) > StartsLeavingSkidmarksAt ? 0.15f : 3.15f;
    const std::pair<Platform::Node*, Platform::Node*> sides[] = {{skidmarksLeft_.Get(), BackLeftWheel.Get()}, {skidmarksRight_.Get(), BackRightWheel.Get()}};
    for (const auto& [trail, wheel] : sides)
        if (trail != nullptr && wheel != nullptr) trail->SetPosition(wheel->Position() - Platform::Vec3{0, drop, 0});
}

void CarEffects::SilenceSounds() {
    for (auto* source : {EngineSound.Get(), DriftSound.Get(), CrashSound.Get(), BoostSound.Get()})
        if (source != nullptr) source->GetNode().SetActive(false);
}

void CarEffects::CarBodyRoll() {
    // The roll closes a share dt of the distance to the steering value, so 0.02 s moves it 2
    // percent. Capping dt at 1 keeps a long frame from overshooting the target.
    const float dt = std::clamp(static_cast<float>(Platform::Host::Get().DeltaTime()), 0.f, 1.f);
    steeringBodyRollValue_ += (Steer() - steeringBodyRollValue_) * dt;
    // Speed scales the roll, so a standing car stays level: a value of 0.5 with the default 12 at
    // half speed gives 3.
    if (Platform::Node* body = CarBody.Get())
        body->SetLocalRotation(Platform::Quat::AngleAxis(steeringBodyRollValue_ * MaximumCarBodyRollAngle * std::fabs(Normalized()), {0, 0, 1}));
}

void CarEffects::TurnWheels() {
    const Platform::Quat turn = Platform::Quat::AngleAxis(Steer() * MaximumWheelSteeringAngle, {0, 1, 0});
    if (Platform::Node* wheel = FrontLeftWheel.Get()) wheel->SetLocalRotation(turn);
    if (Platform::Node* wheel = FrontRightWheel.Get()) wheel->SetLocalRotation(turn);
}

void CarEffects::EmitRocks() {
    const bool ground = !EmitRocksOnlyOffRoad || (carController_ != nullptr && carController_->IsOffRoad());
    // Recomputed on each call and set on both sides, so the rocks stop as soon as steering falls
    // back to the threshold.
    const bool on = carController_ != nullptr && carController_->IsGrounded() && ground && std::fabs(Steer()) > StartsEmittingRocksAt;
    for (auto* rocks : {RocksLeft.Get(), RocksRight.Get()})
        if (rocks != nullptr) rocks->SetEmissionEnabled(on);
}

} // namespace Quarvel
