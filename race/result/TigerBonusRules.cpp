/*
 * Works out in one pass what a stopped three-symbol spin pays, as a list of steps and the final
 * values. Decide sorts the spin by its matching symbols and leaves the amounts to Claim, Multiply
 * or MulPair, which all write into the same TigerBonus. Each paying step changes out.after and
 * stores the new value as its target, so steps must be built in the order they are played.
 */
#include "race/result/TigerBonusRules.h"

#include "platform/Math.h"
#include "platform/Random.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Quarvel {

namespace {

// Matches the Index field, not the place in the table, so rows may stand in any order. The
// reference points into rows and lives no longer than they do.
const DocTigerMachine& ByIndex(const std::vector<DocTigerMachine>& rows, int32_t index) {
    auto it = std::find_if(rows.begin(), rows.end(), [index](const DocTigerMachine& r) { return r.Index == index; });
    if (it == rows.end()) throw std::invalid_argument("no slot symbol row has index " + std::to_string(index));
    return *it;
}

const DocTigerMachine& FirstOfType(const std::vector<DocTigerMachine>& rows, TigerRewardType type) {
    auto it = std::find_if(rows.begin(), rows.end(), [type](const DocTigerMachine& r) { return r.RewardType == type; });
    if (it == rows.end()) throw std::invalid_argument("no slot symbol row pays " + std::string(type == TigerRewardType::SaiBi ? "race coins" : "score"));
    return *it;
}

bool PaysALine(TigerRewardType type) {
    return type == TigerRewardType::SaiBi || type == TigerRewardType::Score || type == TigerRewardType::Money;
}

} // namespace

int32_t TigerBonusRules::SaturatedAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Below 2 the picture stays, from 2 up to but not including 3 it is the double one, and from 3 the
// triple one. MultiplyImage splits just above 2, so 2.5 picks the triple picture there.
std::string TigerBonusRules::ClaimImage(const std::string& image, float mul) {
    if (mul < 2) return image;
    return mul < 3 ? "UIFlyDouble" : "UIFlyThree";
}

std::string TigerBonusRules::MultiplyImage(float mul) { return mul > 2 ? "UIFlyThree" : "UIFlyDouble"; }

void TigerBonusRules::Claim(const DocTigerMachine& row, bool duplicate, float mul, double perSecondIncome, TigerBonus& out) {
    // A pair is paid from DoubleReward and three of a kind from TripleReward. A reward of 10 at a
    // multiplier of 2 adds 20.
    const int32_t base = Platform::CheckedTrunc(duplicate ? row.DoubleReward : row.TripleReward);
    TigerBonusStep step;
    step.type = row.RewardType;
    step.duplicate = duplicate;
    step.mul = mul;
    switch (row.RewardType) {
    case TigerRewardType::SaiBi:
    case TigerRewardType::Score: {
        const int32_t add = Platform::CheckedTrunc(mul * static_cast<float>(base));
        int32_t& value = row.RewardType == TigerRewardType::SaiBi ? out.after.saiBi : out.after.totalScore;
        value = SaturatedAdd(value, add);
        // The full award is kept even when SaturatedAdd clamps, so near the int32 limit the target
        // can rise by less than add.
        step.add = add;
        step.target = value;
        step.image = ClaimImage(row.RewardType == TigerRewardType::SaiBi ? "UIFlyGem" : "UIFlyScore", mul);
        break;
    }
    case TigerRewardType::Money:
        // Seconds of income: the multiplier does not apply.
        step.add = perSecondIncome * base;
        // An income of 50 a second and a reward of 60 add 3000. Money is a double and is not
        // clamped.
        out.after.money += step.add;
        step.target = out.after.money;
        step.image = ClaimImage("UIFlySeven", mul);
        break;
    // Other types return before the push, so no empty step reaches the list.
    default:
        return;
    }
    out.steps.push_back(step);
}

// Works on the running value, so calls on the same line compound: 100 at a multiplier of 2 becomes
// 200, then 400.
void TigerBonusRules::Multiply(const DocTigerMachine& row, int32_t reel, float mul, TigerBonus& out) {
    if (row.RewardType != TigerRewardType::SaiBi && row.RewardType != TigerRewardType::Score) return;
    int32_t& value = row.RewardType == TigerRewardType::SaiBi ? out.after.saiBi : out.after.totalScore;
    const int32_t before = value;
    value = Platform::CheckedTrunc(mul * static_cast<float>(value));
    TigerBonusStep step;
    step.kind = TigerBonusStepKind::Multiply;
    step.type = row.RewardType;
    step.mul = mul;
    step.reel = reel;
    step.add = static_cast<double>(value) - before;
    step.target = value;
    step.image = MultiplyImage(mul);
    out.steps.push_back(step);
}

void TigerBonusRules::MulPair(const std::vector<DocTigerMachine>& rows, const DocTigerMachine& mulRow, double perSecondIncome,
                              TigerBonus& out) {
    // The pair itself is Mul, so the third symbol decides what is paid. This reads out.result,
    // which Decide has to store first.
    const DocTigerMachine& odd = ByIndex(rows, out.result.DuplicateMulNumber);
    TigerBonusStep turn;
    turn.kind = TigerBonusStepKind::SpinToThreeSame;
    turn.type = odd.RewardType;
    switch (odd.RewardType) {
    case TigerRewardType::SaiBi:
    case TigerRewardType::Score:
        // The odd symbol pays its own pair reward times the Mul row's DoubleReward: 10 with a
        // multiplier of 2 gives 20.
        Claim(odd, true, mulRow.DoubleReward, perSecondIncome, out);
        break;
    case TigerRewardType::None:
        out.steps.push_back(turn);
        out.freeSpin = true;
        break;
    case TigerRewardType::Money:
        // The turn is pushed before the claim because steps play in list order. The claim then
        // counts as three of a kind, at TripleReward and a multiplier of 1.
        out.steps.push_back(turn);
        Claim(odd, false, 1, perSecondIncome, out);
        break;
    default:
        break;
    }
}

TigerBonus TigerBonusRules::Decide(const std::vector<DocTigerMachine>& rows, const TigerResult& results, TigerBonusTotals before,
                                   double perSecondIncome, Platform::Random& random) {
    TigerBonus out;
    out.after = before;
    const DuplicateResult r = TigerMachineHelper::CheckDuplicates(results);
    if (!r.HasDuplicate) return out;
    out.result = r;
    const DocTigerMachine& symbol = ByIndex(rows, r.DuplicateNumber);
    const bool pair = r.DuplicateType == DuplicateType::TwoSame;
    // Two None symbols pay nothing and leave waits false, while three of them reach the free spin
    // below.
    if (pair && symbol.RewardType == TigerRewardType::None) return out;
    out.waits = true;
    if (PaysALine(symbol.RewardType)) {
        Claim(symbol, pair, 1, perSecondIncome, out);
    } else if (symbol.RewardType == TigerRewardType::None) {
        out.freeSpin = true;
    } else if (symbol.RewardType == TigerRewardType::Mul && !pair) {
        out.threeSameEffect = true;
        // Both rows are looked up before any draw, so a table lacking either one throws whatever
        // the generator picks.
        const DocTigerMachine& coins = FirstOfType(rows, TigerRewardType::SaiBi);
        const DocTigerMachine& score = FirstOfType(rows, TigerRewardType::Score);
        // Each reel draws separately. With coins 5, score 100 and a multiplier of 3, the picks
        // score, coins, score end at 15 coins and 900 score.
        for (int32_t reel = 0; reel < 3; ++reel) Multiply(random.Bool() ? coins : score, reel, symbol.TripleReward, out);
    } else if (symbol.RewardType == TigerRewardType::Mul) {
        MulPair(rows, symbol, perSecondIncome, out);
    }
    return out;
}

} // namespace Quarvel
