#pragma once
// What a stopped spin of the result window pays: the bonus steps of three symbols, with their
// amounts, decided at once from the rows, the window's values and the generator of the Mul picks.
// The window only animates the steps; the values are the steps' targets.
#include "guides/TigerMachineHelper.h"
#include "tables/rows/GuideRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class Random;
}

namespace Quarvel {

// The three values a bonus can raise.
struct TigerBonusTotals {
    int32_t saiBi = 0;
    int32_t totalScore = 0;
    double money = 0;
    bool operator==(const TigerBonusTotals&) const = default;
};

enum class TigerBonusStepKind : int32_t {
    Claim,           // a pair or three of a kind pays a line: symbols fly, the amount flies, the line counts
    Multiply,        // one Mul pick multiplies race coins or score: a picture flies from a reel to the line
    SpinToThreeSame, // the pair turns to the odd symbol
};

struct TigerBonusStep {
    TigerBonusStepKind kind = TigerBonusStepKind::Claim;
    TigerRewardType type = TigerRewardType::None; // the line: SaiBi, Score or Money
    bool duplicate = false;                       // a pair (true) or three of a kind
    float mul = 1;
    int32_t reel = -1;  // Multiply: the reel the picture starts from
    double add = 0;     // what the step adds (Claim)
    double target = 0;  // the line's value after the step
    std::string image;  // the flight's picture
    bool operator==(const TigerBonusStep&) const = default;
};

struct TigerBonus {
    DuplicateResult result;
    bool waits = false;        // the 1500 ms pause before the steps
    bool freeSpin = false;     // the free spin button returns
    bool threeSameEffect = false;
    std::vector<TigerBonusStep> steps;
    TigerBonusTotals after;    // the values once every step is paid
};

class TigerBonusRules {
public:
    static constexpr int64_t ClaimDelayMs = 1500;

    // The bonus of a stopped spin. `rows` is the symbol table; `perSecondIncome` prices Money rows;
    // `random` picks race coins or score for each reel of three Mul symbols. Throws
    // std::invalid_argument naming the index when a symbol has no row.
    static TigerBonus Decide(const std::vector<DocTigerMachine>& rows, const TigerResult& results, TigerBonusTotals before,
                             double perSecondIncome, Platform::Random& random);

    // The flight picture of a claim of `image` at `mul`.
    static std::string ClaimImage(const std::string& image, float mul);
    static std::string MultiplyImage(float mul);
    // a + b, saturated to the int32 range.
    static int32_t SaturatedAdd(int32_t a, int64_t b);

    // One line's claim and one Mul pick, for tables of their own built on these rules.
    static void Claim(const DocTigerMachine& row, bool duplicate, float mul, double perSecondIncome, TigerBonus& out);
    static void Multiply(const DocTigerMachine& row, int32_t reel, float mul, TigerBonus& out);

private:
    static void MulPair(const std::vector<DocTigerMachine>& rows, const DocTigerMachine& mulRow, double perSecondIncome,
                        TigerBonus& out);
};

} // namespace Quarvel
