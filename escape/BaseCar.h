#pragma once
#include "core/KivTask.h"

namespace Quarvel {

// The base of the chase cars.
class BaseCar {
public:
    virtual ~BaseCar() = default;
    float speedUpResetTime = 0; // above 0 while a speed-up runs
    bool isDrifting = false;
    float speedUpValue = 0; // the strength of the running speed-up

    // Stand-in: sets the time left; the physics and the effects come with the chase.
    KivTask<> UseSpeedUpItem(float value, float duration);
};

} // namespace Quarvel
