#include "ads/FlyingObjectComponent.h"

namespace Quarvel {

bool FlyingObjectComponentSystem::Activate(FlyingObjectComponent&, int32_t) { return false; }

} // namespace Quarvel
