#include "race/RaceCarController.h"
#include "race/TrackCarController.h"

namespace Quarvel {

KivTask<> RaceCarController::UseSpeedUpItem(float, float duration) {
    speedUpResetTime = duration;
    co_return;
}

KivTask<> TrackCarController::UseSpeedUpItem(float, float duration) {
    speedUpResetTime = duration;
    co_return;
}

} // namespace Quarvel
