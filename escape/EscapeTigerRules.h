#pragma once
// What a stopped spin of the chase result pays. The chase shares the race result's claims and
// Mul-pair turns; its own table: Score pays nothing, three Mul multiply the finish race coins
// three times, and a pair of blanks still takes the pause before the reels stop.
#include "race/result/TigerBonusRules.h"

#include <vector>

namespace Quarvel {

class EscapeTigerRules {
public:
    // `before.saiBi` is the finish race coins, `before.money` the money reward; the score line
    // is not used. Throws std::invalid_argument naming the index when a symbol has no row, or
    // when three Mul find no race-coin row.
    static TigerBonus Decide(const std::vector<DocTigerMachine>& rows, const TigerResult& results, TigerBonusTotals before,
                             double perSecondIncome);
};

} // namespace Quarvel
