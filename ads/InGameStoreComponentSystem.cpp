#include "ads/InGameStoreComponent.h"

namespace Quarvel {

bool InGameStoreComponentSystem::Activate(InGameStoreComponent&, int32_t) { return false; }

} // namespace Quarvel
