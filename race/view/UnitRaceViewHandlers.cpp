/*
 * Hides the rival's stage view when a stage scene hides while its race data is not yet complete.
 */
#include "race/view/UnitRaceViewHandlers.h"

#include "cars/Unit.h"
#include "race/view/UnitRaceView.h"

namespace Quarvel {

KivTask<> HideStageEventSetUnitView::Run(EntityScene&, HideStageEvent a) {
    if (a.data && !a.data->isComplete && a.data->enemyUnit) UnitRaceViewHelper::SetUnitStageViewActive(*a.data->enemyUnit, false);
    co_return;
}

} // namespace Quarvel
