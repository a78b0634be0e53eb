/*
 * Draws a slice of the wheel by weight and pays it out. AddReward credits money or gems to the
 * scene and returns the amount; a Redouble slice credits nothing and returns its own Count,
 * without redoubleCount applied.
 */
#include "guides/TurntableHelper.h"

#include "blocks/values/NumericHelper.h"
#include "core/ProbabilityHelper.h"
#include "platform/Math.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Quarvel {

std::pair<int, DocTurntableRewardProbability> TurntableHelper::GetRandomReward(const DocTurntable& doc) {
    std::vector<std::pair<int, int>> weights;
    weights.reserve(doc.Rewards.size());
    for (size_t i = 0; i < doc.Rewards.size(); ++i) weights.emplace_back(static_cast<int>(i), doc.Rewards[i].Weight);
    const int index = ProbabilityHelper::GetWeightedRandom(weights);
    // A negative draw gives -1 with a default-built slice, so the caller has to test the index
    // before using the slice.
    if (index < 0) return {-1, DocTurntableRewardProbability{}};
    return {index, doc.Rewards[static_cast<size_t>(index)]};
}

// The range test relies on None being the lowest value of the enum and Redouble the highest.
bool TurntableHelper::IsKnownType(TurntableRewardType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(TurntableRewardType::None) && value <= static_cast<int32_t>(TurntableRewardType::Redouble);
}

double TurntableHelper::AddReward(EntityScene& scene, const DocTurntableRewardProbability& data, float redoubleCount) {
    const DocTurntableReward& reward = data.Reward;
    switch (reward.Type) {
    case TurntableRewardType::None:
    case TurntableRewardType::Prop:
        return 0;
    case TurntableRewardType::Money: {
        // Count multiplies the income per second: at 50 a second, a Count of 60 and a
        // redoubleCount of 2 pay 50 * 60 * 2 = 6000.
        const double money = NumericHelper::GetPerSecondIncome(scene) * static_cast<double>(reward.Count) * redoubleCount;
        NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Money, money, 0});
        return money;
    }
    case TurntableRewardType::Diamond: {
        const int32_t gems = Platform::CheckedTrunc(reward.Count * redoubleCount);
        NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Gem, 0, gems});
        return gems;
    }
    case TurntableRewardType::Redouble:
        return Platform::CheckedTrunc(reward.Count);
    }
    // The switch has no default, so a type value outside its cases ends up here.
    throw std::out_of_range("TurntableHelper.AddReward: slice type " + std::to_string(static_cast<int32_t>(reward.Type)) +
                            " is not a turntable reward type");
}

} // namespace Quarvel
