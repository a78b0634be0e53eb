#include "ui/ESWidgetHelper.h"

#include "tables/NumberUnitConversion.h"

namespace Quarvel {

std::string ESWidgetHelper::CostAmount(double cost) { return NumberUnitConversion::ToUnit(cost, 1000, 3); }

} // namespace Quarvel
