#pragma once
// A particle system. Headless, it draws nothing: it records what the game asks of it (Calls())
// and keeps its play state. A played system that does not loop stops by itself after `duration`
// seconds, stepped by the host with its simulation speed; a looping one plays until stopped.
#include "platform/Component.h"

#include <string>
#include <vector>

namespace Platform {

class ParticleSystem : public Behaviour {
    PLATFORM_COMPONENT(ParticleSystem, Behaviour)
public:
    struct Call {
        enum class Kind { Play, Stop, Clear, Speed, Emission } kind;
        float value = 0;
        bool operator==(const Call&) const = default;
    };

    float duration = 1; // seconds of one play
    bool loop = false;
    bool playOnAwake = false;
    float simulationSpeed = 1; // the template's value; SetSimulationSpeed records a change
    float shapeAngle = 25;         // the emitter cone's angle, degrees
    float startSizeMultiplier = 1; // scales the particles' start size

    void Awake() override;
    void Update() override;

    void Play();
    // Stops emitting; with clear the live particles go too.
    void Stop(bool clear = false);
    void Clear();
    bool IsPlaying() const { return playing_; }
    // Seconds since the last Play, at the simulation speed.
    float Time() const { return time_; }
    float SimulationSpeed() const { return simulationSpeed; }
    void SetSimulationSpeed(float speed);
    bool EmissionEnabled() const { return emission_; }
    void SetEmissionEnabled(bool enabled);

    const std::vector<Call>& Calls() const { return calls_; }
    int PlayCount() const;
    void ClearCalls() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    bool playing_ = false;
    bool emission_ = true;
    float time_ = 0;
};

} // namespace Platform
