/*
 * Adds to a counter until it reaches or overshoots its maximum; the next call's v is dropped.
 */
#include "blocks/values/WrapCounter.h"

namespace Quarvel {

bool WrapCounterSystem::AddCount(WrapCounter& self, int32_t v) {
    if (self.currentCount < self.maxCount) {
        self.currentCount += v;
        return false;
    }
    if (self.isResetAtMax) self.currentCount = 0;
    return true;
}

} // namespace Quarvel
