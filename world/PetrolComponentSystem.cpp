#include "world/PetrolComponent.h"

#include <algorithm>
#include <limits>

namespace Quarvel {

void PetrolComponentSystem::AddPetrol(PetrolComponent& self, int32_t count) {
    self.count = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(self.count) + count, 0,
                                                         std::numeric_limits<int32_t>::max()));
}

bool PetrolComponentSystem::Use(PetrolComponent& self, int32_t count) {
    if (count < 0 || self.count < count) return false;
    self.count -= count;
    return true;
}

} // namespace Quarvel
