#pragma once
// The look and sound of a race car, driven by its controller's steering, pedal and speed: body
// roll, wheel steering, engine volume and pitch, skid marks and rocks while it drifts.
#include "platform/Component.h"
#include "platform/Physics.h"

namespace Platform {
class AudioSource;
class Node;
class ParticleSystem;
} // namespace Platform

namespace Quarvel {

class CarController;

class CarEffects : public Platform::Behaviour, public Platform::CollisionHandler {
    PLATFORM_COMPONENT(CarEffects, Platform::Behaviour)

public:
    float MaximumWheelSteeringAngle = 30;
    float MaximumCarBodyRollAngle = 12;
    float StartsLeavingSkidmarksAt = 0.8f;
    bool EmitRocksOnlyOffRoad = false;
    float StartsEmittingRocksAt = 0.6f;
    float SmokesMultiplier = 2;
    bool useSmoke = false, useRock = false, useWheelRoll = false, useBodyRoll = false, useSkidMarks = false;
    bool UseExhaustFlame = false, useSFX = false;
    Platform::Handle<Platform::ParticleSystem> SmokeLeft, SmokeRight, RocksLeft, RocksRight, ExhaustFlameParticle;
    Platform::Handle<Platform::Node> FrontRightWheel, FrontLeftWheel, BackRightWheel, BackLeftWheel, CarBody;
    float skidDuration = 1;
    Platform::Handle<Platform::AudioSource> EngineSound, DriftSound, CrashSound, BoostSound;
    int MinimalCrashSpeed = 2;

    void OnEnable() override;
    // Once, before its first frame: the controller, the emitters' settings and the trail objects.
    virtual void Start();
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Platform::Collision&) override {}
    virtual void ManageSounds();
    virtual void SmokeControl();
    virtual void SkidMarks();
    Platform::Node* SkidmarksLeftObject() const { return skidmarksLeft_.Get(); }
    Platform::Node* SkidmarksRightObject() const { return skidmarksRight_.Get(); }
    // Switches the four sound objects off (the car has finished).
    void SilenceSounds();
    // The boost's flame request.
    void SetExhaustFlame(bool active) { exhaustFlameParticleActive_ = active; }
    bool ExhaustFlameRequested() const { return exhaustFlameParticleActive_; }
    float SteeringBodyRollValue() const { return steeringBodyRollValue_; }
    virtual void InitBehaviour() {}

protected:
    void CarBodyRoll();
    void TurnWheels();
    void EmitRocks();
    float Steer() const;
    float Pedal() const;
    float Normalized() const;

    CarController* carController_ = nullptr;
    Platform::Handle<Platform::Node> skidmarksLeft_, skidmarksRight_;
    float engineSoundPitch_ = 1;
    bool started_ = false;
    bool exhaustFlameParticleActive_ = false;
    bool exhaustFlameParticleIsPlaying_ = false;
    float steeringBodyRollValue_ = 0;
    float smokeAngle_ = 25;
};

} // namespace Quarvel
