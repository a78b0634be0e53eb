#pragma once
#include <utility>
#include <vector>

namespace Quarvel {

// Weighted picks over non-negative integer weights.
class ProbabilityHelper {
public:
    // The index picked in proportion to its weight; -1 when the weights sum to 0 (or the list is
    // empty). A weight of 0 is never picked. Weights summing to a negative value, or beyond the
    // 32-bit range, are an error (std::out_of_range).
    static int GetWeightedRandom(const std::vector<int>& weightedList);
    // The same over (value, weight) pairs; returns the picked pair's value, or -1.
    static int GetWeightedRandom(const std::vector<std::pair<int, int>>& weightedList);
};

} // namespace Quarvel
