#pragma once
// What the race cars share for a speed-up: the time it has left (above 0 while it runs). The
// controllers' driving comes with the race; until then a speed-up only sets its time.
namespace Quarvel {

class SpeedUpCarController {
public:
    virtual ~SpeedUpCarController() = default;
    float speedUpResetTime = 0;
    float speedUpValue = 0; // the strength of the running speed-up
};

} // namespace Quarvel
