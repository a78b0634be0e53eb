/*
 * Accepts a unit's show-or-hide request and changes nothing.
 */
#include "race/UnitRaceView.h"

namespace Quarvel {

void UnitRaceViewHelper::SetUnitRaceViewActive(Entity&, bool) {}

} // namespace Quarvel
