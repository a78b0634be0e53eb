/*
 * Turns the symbols of a stopped spin into a bonus. Decide looks for equal symbols first, then
 * picks by the repeated symbol's reward type: blanks, Score and three Mul are settled here, while
 * plain claims and Mul pairs go to TigerBonusRules. Rows are looked up by index or reward type,
 * and a failed lookup throws rather than paying a wrong prize.
 */
#include "escape/EscapeTigerRules.h"

#include "platform/Random.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

const DocTigerMachine& ByIndex(const std::vector<DocTigerMachine>& rows, int32_t index) {
    auto it = std::find_if(rows.begin(), rows.end(), [index](const DocTigerMachine& r) { return r.Index == index; });
    if (it == rows.end()) throw std::invalid_argument("no slot symbol row has index " + std::to_string(index));
    return *it;
}

const DocTigerMachine& FirstSaiBi(const std::vector<DocTigerMachine>& rows) {
    auto it = std::find_if(rows.begin(), rows.end(), [](const DocTigerMachine& r) { return r.RewardType == TigerRewardType::SaiBi; });
    if (it == rows.end()) throw std::invalid_argument("no slot symbol row pays race coins");
    return *it;
}

} // namespace

TigerBonus EscapeTigerRules::Decide(const std::vector<DocTigerMachine>& rows, const TigerResult& results, TigerBonusTotals before,
                                    double perSecondIncome) {
    TigerBonus out;
    // Starting from the old totals means every early return below leaves them unchanged.
    out.after = before;
    out.result = TigerMachineHelper::CheckDuplicates(results);
    if (!out.result.HasDuplicate) return out;
    const DocTigerMachine& symbol = ByIndex(rows, out.result.DuplicateNumber);
    const bool pair = out.result.DuplicateType == DuplicateType::TwoSame;
    out.waits = true;
    switch (symbol.RewardType) {
    case TigerRewardType::None:
        // Three blanks earn a free spin; two only wait.
        out.freeSpin = !pair;
        return out;
    case TigerRewardType::Score:
        return out;
    case TigerRewardType::Mul:
        break;
    default:
        TigerBonusRules::Claim(symbol, pair, 1, perSecondIncome, out);
        return out;
    }
    if (!pair) {
        out.threeSameEffect = true;
        const DocTigerMachine& coins = FirstSaiBi(rows);
        // Each reel index gets its own call, all with the same coin row and TripleReward.
        for (int32_t reel = 0; reel < 3; ++reel) TigerBonusRules::Multiply(coins, reel, symbol.TripleReward, out);
        return out;
    }
    // Tested before the shared rules run, because here a Mul pair with Score as odd symbol pays
    // nothing.
    if (ByIndex(rows, out.result.DuplicateMulNumber).RewardType == TigerRewardType::Score) return out;
    // The race's pair turns agree with the chase's for every other odd symbol; its generator is
    // only drawn for three Mul, which never reach it here.
    Platform::Random unused(1);
    TigerBonus shared = TigerBonusRules::Decide(rows, results, before, perSecondIncome, unused);
    shared.waits = true;
    return shared;
}

} // namespace Quarvel
