#pragma once
// Short labels for the large amounts of an idle game: 1234567 reads "1.23M", with the unit
// symbols of the number-unit table.
#include "tables/rows/SharedRows.h"

#include <string>

namespace Quarvel {

class NumberUnitConversion {
public:
    // Amounts up to g are rounded and written in full ("998", "-5000"). Larger ones are divided
    // by g per unit step and cut to maxNumCount digits, written with the device's decimal
    // separator and followed by the symbol of their step count ("1.23K"); a value that the cut
    // rounds up to g stays at its step ("1000K", not "1M"). NaN and infinities read as
    // NumberFormat writes them. g below 2 throws std::invalid_argument. Reads the table of
    // TableConfigComponent::Instance (std::logic_error while no tables are loaded).
    static std::string ToUnit(double value, int g, int maxNumCount);
    static std::string ToUnit(const TbNumberUnit& table, double value, int g, int maxNumCount);

    // `value` rounded (halves to even) to maxNumCount digits counted from the first character of
    // its integer part, a minus sign included: 1.23456 with 3 gives 1.23, 123.5 gives 124.
    static double CutOffDecimal(double value, int maxNumCount);
    // `value` truncated toward zero to `mi` decimals: 2.79 with 1 gives 2.7.
    static double KeepDecimalPlace(double value, int mi);

    // The symbol of `units` unit steps: the row with Id units - 1, for 1 up to one below the
    // table's row count; else the empty text.
    static std::string GetUnit(int units);
    static std::string GetUnit(const TbNumberUnit& table, int units);
};

} // namespace Quarvel
