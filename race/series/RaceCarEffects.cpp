/*
 * Turns the car's speed, steering, pedal and boost into sound, smoke, flame, wind and skid marks.
 * InitBehaviour has to run first: it finds the controller, without which Update returns at once,
 * and copies the volumes and pitch that ManageSounds scales. Update then runs the enabled effects,
 * with those that need the ground last. Skid marks load over several frames, so their coroutines
 * share two flags that keep a second pair from being started.
 */
#include "race/series/RaceCarEffects.h"

#include "cars/Unit.h"
#include "core/EntitySceneHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/TrailRenderer.h"
#include "race/series/RaceCarController.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/PlayerSettings.h"
#include "ui/assets/AssetManagementHelper.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

const int kIntensityId = Platform::ShaderProperty::PropertyToID("_Intensity");

// The drawn marks stay and fade before the trail goes.
KivTask<> DestroyLater(Platform::Handle<Platform::Node> trail, float seconds) {
    // With no timer the wait is skipped and the trail is destroyed at once.
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time != nullptr && time->ScaleTimerComponent) {
        KivTask<> wait = ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, static_cast<int64_t>(seconds * 1000));
        co_await std::move(wait);
    }
    // The handle is read again after the wait, because the trail may have been destroyed in the
    // meantime.
    if (Platform::Node* node = trail.Get()) Platform::Host::Get().Destroy(node);
}

bool Usable(const Platform::AudioSource* source) { return source != nullptr && source->GetNode().ActiveInHierarchy(); }

} // namespace

bool RaceCarEffects::SoundAllowed() const { return useSFX && PlayerSettings::SoundOn(); }

bool RaceCarEffects::Drifting() const { return std::fabs(Steer()) > StartsLeavingSkidmarksAt; }

void RaceCarEffects::TakeSource(Platform::AudioSource* source, float volume, bool play) {
    if (source == nullptr) return;
    // The node follows the sound setting, so with sound off the source is inactive and the next
    // test leaves its volume and playback untouched.
    source->GetNode().SetActive(SoundAllowed());
    if (!Usable(source)) return;
    source->volume = volume;
    if (play) source->Play();
}

void RaceCarEffects::InitBehaviour() {
    carController_ = GetNode().GetComponent<CarController>();
    if (SmokeLeft && SmokeRight) {
        smokeAngle_ = SmokeLeft->shapeAngle;
        for (auto* smoke : {SmokeLeft.Get(), SmokeRight.Get()}) {
            smoke->SetEmissionEnabled(useSmoke);
            // Size 0 keeps the smoke unseen until SmokeControl raises it during a drift.
            smoke->startSizeMultiplier = 0;
        }
    }
    if (Platform::ParticleSystem* flame = ExhaustFlameParticle.Get()) {
        flame->GetNode().SetActive(UseExhaustFlame);
        flame->Stop();
        // Both flags must match the stopped flame, as ExhaustFlameControl acts only when they
        // differ.
        exhaustFlameParticleActive_ = false;
        exhaustFlameParticleIsPlaying_ = false;
    }
    if (Platform::MeshRenderer* wind = BoostWindMeshRenderer.Get()) wind->GetNode().SetActive(UseBoostWind);
    engineSoundVolume_ = EngineSoundVolume;
    engineSoundPitch_ = EngineSoundPitch;
    driftVolume_ = DriftSoundVolume;
    crashVolume_ = CrashSoundVolume;
    boostVolume_ = BoostSoundVolume;
    // Engine and drift sounds start here at volume 0 because ManageSounds only changes their
    // volume and pitch. Crash and boost sounds are played when needed.
    TakeSource(EngineSound.Get(), 0, true);
    TakeSource(DriftSound.Get(), 0, true);
    TakeSource(CrashSound.Get(), crashVolume_, false);
    TakeSource(BoostSound.Get(), boostVolume_, false);
}

void RaceCarEffects::Update() {
    if (carController_ == nullptr) return;
    if (useBodyRoll) CarBodyRoll();
    if (useWheelRoll) TurnWheels();
    if (SoundAllowed()) ManageSounds();
    if (UseExhaustFlame) ExhaustFlameControl(exhaustFlameParticleActive_);
    if (UseBoostWind) SetBoostEffectIntensity();
    // Effects below keep their last state in the air; a trail already attached stays on its wheel
    // until the car is grounded again.
    if (!carController_->IsGrounded()) return;
    if (useSmoke) SmokeControl();
    if (useRock) EmitRocks();
    if (useSkidMarks) SkidMarks();
}

void RaceCarEffects::ManageSounds() {
    const float v = Normalized(), steer = Steer();
    if (Platform::AudioSource* engine = EngineSound.Get()) {
        // Steering takes away from the volume but raises the pitch. At speed 0.9 and steering 0.6,
        // volume is scaled by 0.9 - 0.2 = 0.7 and pitch by 2.7 + 1.2 = 3.9.
        engine->volume = engineSoundVolume_ * (std::fabs(v) - std::fabs(steer / 3));
        engine->pitch = engineSoundPitch_ * (std::fabs(3 * v) + std::fabs(2 * steer));
    }
    if (Platform::AudioSource* drift = DriftSound.Get()) {
        const float s = StartsLeavingSkidmarksAt;
        float volume = 0;
        if (std::fabs(steer) > s) {
            // Steering beyond the threshold is stretched to 0..1: with 0.8, steering 0.9 gives
            // 0.5, and at speed 0.6 the volume is 0.3 of driftVolume_. A threshold of 1 or more
            // would make the divisor zero or negative.
            const float t = s >= 1 ? 0.f : std::clamp((std::fabs(steer) - s) / (1 - s), 0.f, 1.f);
            volume = t * v * driftVolume_;
        }
        drift->volume = volume;
    }
    if (Platform::AudioSource* boost = BoostSound.Get()) {
        if (carController_->IsOnSpeedBoost() && Usable(boost)) {
            // This runs every frame, so a sound already playing is left to go on instead of being
            // started over.
            if (!boost->IsPlaying()) boost->Play();
        } else if (boost->IsPlaying()) {
            boost->Stop();
        }
    }
}

void RaceCarEffects::ExhaustFlameControl(bool active) {
    Platform::ParticleSystem* flame = ExhaustFlameParticle.Get();
    if (flame == nullptr) return;
    // Play and Stop are called only on a change, so a steady state does not restart the flame each
    // frame.
    if (active && !exhaustFlameParticleIsPlaying_) flame->Play();
    if (!active && exhaustFlameParticleIsPlaying_) flame->Stop();
    exhaustFlameParticleIsPlaying_ = active;
}

float RaceCarEffects::FullWindValue() const {
    // A positive value set on the component wins over the speed-up item's table value. A result of
    // 0 means no reference is known, and SetBoostEffectIntensity then shows no wind.
    if (fullWindValue > 0) return fullWindValue;
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    if (tables == nullptr || tables->tables == nullptr) return 0;
    const DocProp* prop = tables->tables->TbProp.GetOrDefault(tables->tables->TbItemConfig.SpeedUpItemId);
    return prop != nullptr ? prop->Value : 0.f;
}

float RaceCarEffects::WindShown() const {
    const Platform::MeshRenderer* wind = BoostWindMeshRenderer.Get();
    if (wind == nullptr) return 0;
    Platform::MaterialPropertyBlock block;
    // A fresh block is filled from the renderer, so the result is what was really applied, not
    // what block_ last held.
    wind->GetPropertyBlock(block);
    return block.GetFloat(kIntensityId);
}

void RaceCarEffects::SetBoostEffectIntensity() {
    auto* car = dynamic_cast<RaceCarController*>(carController_);
    Platform::MeshRenderer* wind = BoostWindMeshRenderer.Get();
    if (car == nullptr || wind == nullptr) return;
    const float p = FullWindValue();
    // A boost of 0.3 against a full value of 0.6 gives 0.5, which WindIntensity then scales;
    // stronger boosts stop at 1.
    const float intensity = p == 0 ? 0.f : std::clamp(car->MaximumVelocitySpeedUpItemMul / p, 0.f, 1.f);
    // The renderer's block is read first so that other properties set on it survive being written
    // back.
    wind->GetPropertyBlock(block_);
    block_.SetFloat(kIntensityId, intensity * WindIntensity);
    wind->SetPropertyBlock(block_);
}

void RaceCarEffects::SmokeControl() {
    // The pedal's sign is dropped, so reversing smokes too: pedal -0.5 with a multiplier of 4
    // gives size 2.
    const float size = Drifting() ? std::fabs(Pedal()) * SmokesMultiplier : 0.f;
    for (auto* smoke : {SmokeLeft.Get(), SmokeRight.Get()})
        if (smoke != nullptr) smoke->startSizeMultiplier = size;
}

void RaceCarEffects::SkidMarks() { CreateSkidMarks(Platform::Handle<RaceCarEffects>(this), Drifting()).Coroutine(); }

KivTask<> RaceCarEffects::CreateSkidMarks(Platform::Handle<RaceCarEffects> self, bool active) {
    auto* car = dynamic_cast<RaceCarController*>(self->carController_);
    Unit* unit = car != nullptr ? car->GetUnit() : nullptr;
    if (unit == nullptr) co_return;
    // A pair still loading counts as attached; otherwise each frame of the drift would start
    // loading another.
    const bool attached = self->skidMarkTrailActive_ || self->creatingTrails_;
    if (active && !attached) {
        EntityScene* scene = EntitySceneHelper::DomainScene(*unit);
        if (scene == nullptr) co_return;
        std::string key = unit->DocData().SkidMarksTemplatePath;
        if (key.empty()) key = "FX/SkidMarks";
        self->creatingTrails_ = true;
        KivTask<Platform::Node*> left = AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(*scene), key, self->BackLeftWheel.Get(), false);
        Platform::Node* l = co_await std::move(left);
        // The component can be destroyed while the trail loads, so the handle is tested after each
        // wait before any member is touched.
        if (!self) co_return;
        KivTask<Platform::Node*> right = AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(*scene), key, self->BackRightWheel.Get(), false);
        Platform::Node* r = co_await std::move(right);
        if (!self) co_return;
        self->creatingTrails_ = false;
        self->skidmarksLeft_ = l;
        self->skidmarksRight_ = r;
        for (Platform::Node* trail : {l, r}) {
            if (trail == nullptr) continue;
            if (auto* renderer = trail->GetComponent<Platform::TrailRenderer>()) {
                // Points last as long as DestroyLater waits, so the marks have faded by the time a
                // released trail is destroyed.
                renderer->time = self->skidDuration;
                renderer->Clear();
            }
            trail->SetActive(true);
            trail->SetLocalPosition({});
        }
    } else if (!active && self->skidMarkTrailActive_) {
        for (Platform::Node* trail : {self->skidmarksLeft_.Get(), self->skidmarksRight_.Get()}) {
            if (trail == nullptr) continue;
            // Leaving the wheel with its world position kept makes the drawn marks stay where they
            // are while the car drives on.
            trail->SetParent(nullptr, true);
            DestroyLater(trail, self->skidDuration).Coroutine();
        }
        self->skidmarksLeft_ = nullptr;
        self->skidmarksRight_ = nullptr;
    }
    // Calls made during loading leave the flag alone; the loading call sets it when done. If the
    // drift has ended by then, the next grounded frame releases the pair. A load that gave null
    // sets it too, so it is not retried until a new drift.
    if (!self->creatingTrails_) self->skidMarkTrailActive_ = active;
}

void RaceCarEffects::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::AudioSource* crash = CrashSound.Get();
    if (!SoundAllowed() || !Usable(crash)) return;
    // Touching the ground layer is no crash, so a hard landing stays silent.
    if (collision.collider != nullptr && collision.collider->GetNode().Layer() == Platform::LayerMask::NameToLayer("Ground")) return;
    // The limit itself counts: with MinimalCrashSpeed at 10, an impact at 10 is heard and one at
    // 9.9 is not.
    if (collision.relativeVelocity.Length() >= static_cast<float>(MinimalCrashSpeed)) crash->Play();
}

} // namespace Quarvel
