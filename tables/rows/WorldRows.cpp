/*
 * Supplies the range checks that the idle row's field list points at, and expands the definition
 * macros for the header's row and table types. Each check hands one field and a reason to a shared
 * helper, whose empty answer means the value passes.
 */
#include "tables/rows/WorldRows.h"

#include "tables/TableRowCodec.h"

#include <cstdio>
#include <string>

namespace Quarvel {

namespace {
// A good value gives an empty string; a TapCount of 0 gives "is 0; it must be at least 1 (the taps
// a speed-up holds)", so the caller has to supply the field's name. Testing for >= 1 and refusing
// the rest also turns away NaN.
std::string AtLeastOne(double value, const char* why) {
    if (value >= 1) return {};
    char shown[64];
    std::snprintf(shown, sizeof shown, "%g", value);
    return std::string("is ") + shown + "; it must be at least 1 (" + why + ")";
}
} // namespace

std::string CheckTapCountAtLeastOne(const DocIdleConfig& r) { return AtLeastOne(r.TapCount, "the taps a speed-up holds"); }
std::string CheckTapDurationAtLeastOne(const DocIdleConfig& r) {
    // Above 2^53 the cast to double can round, but that cannot change a comparison with 1.
    return AtLeastOne(static_cast<double>(r.TapSpeedUpDuration), "the milliseconds one tap lasts");
}
std::string CheckLevelZeroValueAtLeastOne(const DocIdleConfig& r) {
    return AtLeastOne(r.InComeLevelZeroValue, "the income of level 1");
}
std::string CheckLevelBaseValueAtLeastOne(const DocIdleConfig& r) {
    return AtLeastOne(r.InComeLevelBaseValue, "the income of level 2");
}
std::string CheckLevelUpMulAtLeastOne(const DocIdleConfig& r) {
    return AtLeastOne(r.InComeLevelUpMul, "a level-up must not lower the income");
}
std::string CheckLevelUpCostMulAtLeastOne(const DocIdleConfig& r) {
    return AtLeastOne(r.InComeLevelUpCostMul, "a level-up must not get cheaper");
}
std::string CheckCreditStepAtLeastOne(const DocIdleConfig& r) {
    return AtLeastOne(r.InComeLevelUpCondition1, "with no step no level-up credit ever comes");
}

KIV_TABLE_ROW_DEFINE(DocIdleConfig)
KIV_TABLE_ROW_DEFINE(OfflineRevenueConfig)
KIV_TABLE_ROW_DEFINE(DocPetrolConfig)
KIV_TABLE_ROW_DEFINE(DocMapConfig)

KIV_ONE_ROW_TABLE_DEFINE(TbIdleConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbMapConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbOfflineRevenueConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbPetrolConfig)

namespace WorldConfig {

KIV_TABLE_ROW_DEFINE(DocWorldConfig)
KIV_TABLE_ROW_DEFINE(DocWorld)
KIV_TABLE_ROW_DEFINE(DocWorldEnvironment)

KIV_KEYED_TABLE_DEFINE(TbWorld)
KIV_KEYED_TABLE_DEFINE(TbWorldEnvironment)
KIV_ONE_ROW_TABLE_DEFINE(TbWorldConfig)

} // namespace WorldConfig

} // namespace Quarvel
