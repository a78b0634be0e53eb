#include "escape/BaseCar.h"

namespace Quarvel {

KivTask<> BaseCar::UseSpeedUpItem(float value, float duration) {
    speedUpValue = value;
    speedUpResetTime = duration;
    co_return;
}

} // namespace Quarvel
