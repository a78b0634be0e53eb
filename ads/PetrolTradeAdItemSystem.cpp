#include "ads/PetrolTradeAdItem.h"

namespace Quarvel {

bool PetrolTradeAdItemSystem::ClaimReward(PetrolTradeAdItem&) { return false; }

} // namespace Quarvel
