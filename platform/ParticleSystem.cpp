/*
 * Records every request in calls_ and keeps a small play state beside it, which Update advances by
 * the host's frame time.
 */
#include "platform/ParticleSystem.h"

#include "platform/Host.h"

namespace Platform {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    Host* host = Host::Instance();
    // Without a host the step is 0 and time stands still; a 0.5 s frame at speed 2 adds 1 s.
    time_ += static_cast<float>(host ? host->DeltaTime() : 0) * simulationSpeed;
    // A looping system's time is not wrapped here, so it grows past duration.
    if (!loop && time_ >= duration) playing_ = false;
}

void ParticleSystem::Play() {
    calls_.push_back({Call::Kind::Play, 0});
    playing_ = true;
    time_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    calls_.push_back({Call::Kind::Stop, clear ? 1.f : 0.f});
    playing_ = false;
}

void ParticleSystem::Clear() { calls_.push_back({Call::Kind::Clear, 0}); }

void ParticleSystem::SetSimulationSpeed(float speed) {
    calls_.push_back({Call::Kind::Speed, speed});
    simulationSpeed = speed;
}

void ParticleSystem::SetEmissionEnabled(bool enabled) {
    calls_.push_back({Call::Kind::Emission, enabled ? 1.f : 0.f});
    emission_ = enabled;
}

int ParticleSystem::PlayCount() const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.kind == Call::Kind::Play) ++n;
    return n;
}

} // namespace Platform
