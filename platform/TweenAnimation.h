#pragma once
// A tween laid out in a template: a scale pulse that plays on a loop (the guide finger's tap) or
// a sway the owner restarts (the car body). The pulse scales the node from its authored scale to
// `pulse` times it and back over `duration` seconds, without end while playing; paused it stays
// where it was. `pulse` 1 is no motion: such an animation only counts its restarts.
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class TweenAnimation final : public Behaviour {
    PLATFORM_COMPONENT(TweenAnimation, Behaviour)
public:
    float pulse = 1.0f;    // the scale factor at the top of the pulse
    float duration = 1.0f; // seconds of one pulse, out and back
    bool autoPlay = false; // plays from the moment it wakes

    void Awake() override;
    void Update() override;

    // Plays the tween again from its start.
    void DoRestart();
    int Restarts() const { return restarts_; }
    // Plays on from where it stands (from its start the first time).
    void DoPlay() { playing_ = true; }
    // Stops where it stands.
    void DoPause() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    // Seconds into the current pulse.
    double Elapsed() const { return elapsed_; }

private:
    void Apply();

    Vec3 baseScale_{1, 1, 1};
    double elapsed_ = 0;
    int restarts_ = 0;
    bool playing_ = false;
};

} // namespace Platform
