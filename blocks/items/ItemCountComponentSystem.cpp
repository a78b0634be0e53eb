/*
 * Changes a stack's count in 64-bit arithmetic and clamps the result to 32 bits, so extreme values
 * stop at the limit instead of wrapping.
 */
#include "blocks/items/ItemCountComponent.h"

#include <algorithm>
#include <limits>

namespace Quarvel {

namespace {

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

bool ItemCountComponentSystem::Add(ItemCountComponent& self, int32_t v) {
    // At 2147483647, adding 1 leaves the count unchanged.
    self.count = Saturate(static_cast<int64_t>(self.count) + v);
    return IsMax(self);
}

bool ItemCountComponentSystem::Reduce(ItemCountComponent& self, int32_t v) {
    self.count = Saturate(static_cast<int64_t>(self.count) - v);
    return IsEmpty(self);
}

} // namespace Quarvel
