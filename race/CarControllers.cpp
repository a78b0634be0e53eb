#include "race/RaceCarController.h"
#include "race/TrackCarController.h"

namespace Quarvel {

KivTask<> RaceCarController::UseSpeedUpItem(float value, float duration) {
    speedUpValue = value;
    speedUpResetTime = duration;
    co_return;
}

KivTask<> TrackCarController::UseSpeedUpItem(float value, float duration) {
    speedUpValue = value;
    speedUpResetTime = duration;
    co_return;
}

} // namespace Quarvel
