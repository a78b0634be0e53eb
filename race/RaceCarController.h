#pragma once
#include "core/KivTask.h"
#include "race/SpeedUpCarController.h"

namespace Quarvel {

// The car controller of a stage race.
class RaceCarController final : public SpeedUpCarController {
public:
    // Stand-in: sets the time left; the count-down and the multipliers come with the race.
    KivTask<> UseSpeedUpItem(float value, float duration);
};

} // namespace Quarvel
