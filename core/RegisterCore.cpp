#include "core/EntityScene.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterCore(TypeRegistry& r) {
    r.Entity<EntityScene>();
}

} // namespace Quarvel
