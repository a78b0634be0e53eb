/*
 * Runs a looping scale pulse on unscaled time: Update advances the elapsed time and Apply turns it
 * into a scale, worked from the one read in Awake so that errors do not build up.
 */
#include "platform/TweenAnimation.h"

#include "platform/Host.h"
#include "platform/Node.h"

#include <cmath>

namespace Platform {

void TweenAnimation::Awake() {
    baseScale_ = GetNode().LocalScale();
    if (autoPlay) playing_ = true;
}

void TweenAnimation::Update() {
    if (!playing_ || duration <= 0) return;
    const Host* host = Host::Instance();
    if (host == nullptr) return;
    // The overshoot carries into the next pulse.
    elapsed_ = std::fmod(elapsed_ + host->UnscaledDeltaTime(), static_cast<double>(duration));
    Apply();
}

void TweenAnimation::DoRestart() {
    ++restarts_;
    elapsed_ = 0;
    Apply();
    playing_ = true;
}

void TweenAnimation::Apply() {
    if (pulse == 1.0f || duration <= 0) return;
    // Out over the first half of the pulse, back over the second.
    const double half = duration / 2.0;
    // With duration 1 and pulse 1.2, both 0.25 and 0.75 seconds give rise 0.5 and scale 1.1.
    const double rise = elapsed_ < half ? elapsed_ / half : (duration - elapsed_) / half;
    const float k = 1.0f + (pulse - 1.0f) * static_cast<float>(rise);
    GetNode().SetLocalScale({baseScale_.x * k, baseScale_.y * k, baseScale_.z * k});
}

} // namespace Platform
