#pragma once
// The numbers of a won chase's result: the collected score, the place bonus, the race coins the
// total turns into, and which difficulty stars show in which animation slot.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quarvel {

struct EscapeJieSuanPay {
    int32_t score = 0;       // the collected score, floored
    int32_t bonus = 0;       // the place bonus
    int32_t target = 0;      // score + bonus, saturated
    int32_t totalSaiBi = 0;  // race coins from the total
    std::string problem;     // why the bonus is 0 when it should not be; empty otherwise
    bool operator==(const EscapeJieSuanPay&) const = default;
};

struct EscapeStars {
    static constexpr int32_t Slots = 5;
    bool white = true;                             // the white group shows, else the other one
    std::vector<std::pair<int32_t, int32_t>> shown; // node index in its group, animation slot
    bool operator==(const EscapeStars&) const = default;
};

class EscapeJieSuanRules {
public:
    static constexpr int32_t ScorePerSaiBi = 1000;

    // `rank` counts from 1. A place beyond the list gets no bonus, with the reason in `problem`.
    static EscapeJieSuanPay Compute(double collected, int32_t rank, const std::vector<float>& rankMulList, int32_t baseScore);
    // Up to five stars are white, more come from the other group, each clamped to its nodes;
    // the other group shows its last five.
    static EscapeStars Stars(int32_t starLevel, int32_t whiteNodes, int32_t otherNodes);
    // The value clamped to the int32 range.
    static int32_t Saturated(int64_t value);
};

} // namespace Quarvel
