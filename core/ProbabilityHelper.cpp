/*
 * Picks one entry of a list with a chance in proportion to its weight, by drawing a number below
 * the sum of the weights and walking the list until the number falls inside an entry's share.
 */
#include "core/ProbabilityHelper.h"

#include "core/RandomGenerator.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// The draw over the summed weights; the first weight owns the lowest numbers.
int32_t Draw(int64_t total) {
    if (total > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("GetWeightedRandom: the weights sum to " + std::to_string(total) + ", beyond the 32-bit range");
    return RandomGenerator::RandomNumber(0, static_cast<int32_t>(total));
}

} // namespace

int ProbabilityHelper::GetWeightedRandom(const std::vector<int>& weightedList) {
    int64_t total = 0;
    for (int weight : weightedList) total += weight;
    int64_t number = Draw(total);
    for (size_t i = 0; i < weightedList.size(); ++i) {
        if (number < weightedList[i]) return static_cast<int>(i);
        // For weights 2, 0, 3 and a draw of 2, the first entry leaves 0, the zero weight cannot
        // hold it, and index 2 is returned.
        number -= weightedList[i];
    }
    return -1;
}

int ProbabilityHelper::GetWeightedRandom(const std::vector<std::pair<int, int>>& weightedList) {
    int64_t total = 0;
    for (const auto& pair : weightedList) total += pair.second;
    int64_t number = Draw(total);
    for (const auto& [value, weight] : weightedList) {
        if (number < weight) return value;
        number -= weight;
    }
    return -1;
}

} // namespace Quarvel
