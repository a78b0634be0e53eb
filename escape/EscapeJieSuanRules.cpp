/*
 * Works out a chase's final pay and the star nodes to show, from its arguments alone. Compute adds
 * a place bonus to the floored score and converts the sum; amounts beyond 32 bits are capped, not
 * wrapped.
 */
#include "escape/EscapeJieSuanRules.h"

#include "platform/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quarvel {

int32_t EscapeJieSuanRules::Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

EscapeJieSuanPay EscapeJieSuanRules::Compute(double collected, int32_t rank, const std::vector<float>& rankMulList, int32_t baseScore) {
    EscapeJieSuanPay pay;
    // The collected score is a double: a float would round large scores before the floor.
    const double floored = std::isfinite(collected) ? std::floor(collected) : 0;
    // Clamped before the cast, because converting an out-of-range double to int32_t is undefined.
    // NaN and infinities have already become 0.
    pay.score = static_cast<int32_t>(std::clamp<double>(floored, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // Places count from 1: place 2 with multipliers {3, 2, 1} and a base score of 100 earns 200.
    if (rank >= 1 && static_cast<size_t>(rank) <= rankMulList.size()) {
        const float product = rankMulList[static_cast<size_t>(rank - 1)] * static_cast<float>(baseScore);
        pay.bonus = Platform::CheckedTrunc(std::floor(product));
    } else {
        pay.problem = "place " + std::to_string(rank) + " has no place bonus in RankMulList (" + std::to_string(rankMulList.size()) +
                      " entries); none is given";
    }
    // Summed in 64 bits and divided before capping, so a capped target does not lower totalSaiBi.
    const int64_t total = static_cast<int64_t>(pay.score) + pay.bonus;
    pay.target = Saturated(total);
    pay.totalSaiBi = Saturated(total / ScorePerSaiBi);
    return pay;
}

// Above Slots levels only the last Slots stars are shown, wrapping round. If Slots is 5, level 7
// with enough nodes gives nodes 2 to 6 in slots 2, 3, 4, 0, 1.
EscapeStars EscapeJieSuanRules::Stars(int32_t starLevel, int32_t whiteNodes, int32_t otherNodes) {
    EscapeStars stars;
    const int32_t level = std::max(starLevel, 0);
    stars.white = level <= EscapeStars::Slots;
    const int32_t count = std::min(level, std::max(stars.white ? whiteNodes : otherNodes, 0));
    const int32_t first = stars.white ? 0 : std::max(count - EscapeStars::Slots, 0);
    for (int32_t i = first; i < count; ++i) stars.shown.emplace_back(i, i % EscapeStars::Slots);
    return stars;
}

} // namespace Quarvel
