#include "tables/NumberUnitConversion.h"

#include "core/NumberFormat.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <cmath>
#include <stdexcept>

namespace Quarvel {

namespace {

const TbNumberUnit& LoadedTable() {
    return TableConfigHelper::RequireLoaded<std::logic_error>("NumberUnitConversion: the tables are not loaded")
        .tables->TbNumberUnit;
}

} // namespace

std::string NumberUnitConversion::ToUnit(double value, int g, int maxNumCount) {
    // Amounts that need no symbol need no table either.
    if (g >= 2 && !(value > g)) return NumberFormat::ToText(NumberFormat::RoundHalfEven(value));
    return ToUnit(LoadedTable(), value, g, maxNumCount);
}

std::string NumberUnitConversion::ToUnit(const TbNumberUnit& table, double value, int g, int maxNumCount) {
    if (g < 2) throw std::invalid_argument("NumberUnitConversion::ToUnit: the unit step must be at least 2");
    // Dividing an infinity never gets below the step.
    if (!std::isfinite(value)) return NumberFormat::ToText(value);
    if (value <= g) return NumberFormat::ToText(NumberFormat::RoundHalfEven(value));
    int units = 0;
    do {
        value /= g;
        ++units;
    } while (value >= g);
    // A value the cut rounds up to g keeps its step: 999999.6 reads 1000K.
    value = CutOffDecimal(value, maxNumCount);
    return NumberFormat::ToCurrentText(value) + GetUnit(table, units);
}

double NumberUnitConversion::CutOffDecimal(double value, int maxNumCount) {
    const std::string text = NumberFormat::ToText(value);
    const size_t point = text.find('.');
    const int integerLength = static_cast<int>(point == std::string::npos ? text.size() : point);
    const double p = std::pow(10.0, maxNumCount - integerLength);
    return NumberFormat::RoundHalfEven(value * p) / p;
}

double NumberUnitConversion::KeepDecimalPlace(double value, int mi) {
    const double p = std::pow(10.0, mi);
    return std::trunc(value * p) / p;
}

std::string NumberUnitConversion::GetUnit(int units) { return GetUnit(LoadedTable(), units); }

std::string NumberUnitConversion::GetUnit(const TbNumberUnit& table, int units) {
    const size_t rowCount = table.DataList().size();
    // Below the row count: the table's last row is a bound, never a symbol.
    if (units <= 0 || static_cast<size_t>(units) >= rowCount) return {};
    const DocNumberUnit* row = table.GetOrDefault(units - 1);
    return row ? row->Symbol : std::string();
}

} // namespace Quarvel
