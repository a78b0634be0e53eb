#pragma once
// A tween laid out in a template (the car body's sway). Headless: it counts its restarts.
#include "platform/Component.h"

namespace Platform {

class TweenAnimation final : public Behaviour {
    PLATFORM_COMPONENT(TweenAnimation, Behaviour)
public:
    // Plays the tween again from its start.
    void DoRestart() { ++restarts_; }
    int Restarts() const { return restarts_; }

private:
    int restarts_ = 0;
};

} // namespace Platform
