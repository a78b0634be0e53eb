#include "world/RegisterWorld.h"

#include "core/TypeRegistry.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/PetrolComponent.h"
#include "world/WorldComponent.h"

namespace Quarvel {

void RegisterWorld(TypeRegistry& r) {
    r.Entity<WorldComponent>();
    r.Entity<World>();
    r.Entity<IdleTapComponent>();
    r.Entity<IdleInComeComponent>();
    r.Entity<PetrolComponent>();
}

} // namespace Quarvel
