#include "race/RaceCarController.h"

namespace Quarvel {

KivTask<> RaceCarController::UseSpeedUpItem(float value, float duration) {
    speedUpValue = value;
    speedUpResetTime = duration;
    co_return;
}

} // namespace Quarvel
