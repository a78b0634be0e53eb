#include "escape/BaseCar.h"

namespace Quarvel {

KivTask<> BaseCar::UseSpeedUpItem(float, float duration) {
    speedUpResetTime = duration;
    co_return;
}

} // namespace Quarvel
