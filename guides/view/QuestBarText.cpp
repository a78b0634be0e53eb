/*
 * Builds the strings of a quest bar from a quest's progress and from a reward's row, choosing the
 * format by their types. It keeps no state, so a text holds only for the moment of the call and
 * has to be asked for again after a change.
 */
#include "guides/view/QuestBarText.h"

#include "blocks/values/NumericHelper.h"
#include "guides/Quest.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/TimeFormat.h"

#include <cmath>
#include <cstdio>

namespace Quarvel {

namespace {

// "(" + p + "/" + t + ")", appended in place.
std::string Pair(const std::string& p, const std::string& t) {
    std::string text;
    // The three extra characters are the two brackets and the slash.
    text.reserve(p.size() + t.size() + 3);
    text.append(1, '(').append(p).append(1, '/').append(t).append(1, ')');
    return text;
}

} // namespace

std::string QuestBarText::Plain(double value) {
    char text[64];
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives 0.3, and %g drops
    // trailing zeros. From 1e15 upward the text turns to exponent form.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::vector<std::string> QuestBarText::DescriptionArgs(const Quest& quest) {
    const DocQuest* row = quest.DocData();
    const double p = QuestSystem::CurrentProgress(quest);
    const double t = QuestSystem::EndProgress(quest);
    // A quest without a row takes the branch of the enumerator with value zero.
    switch (row == nullptr ? QuestType{} : row->Type) {
    case QuestType::MergeBody:
    case QuestType::MergeEngine:
    case QuestType::MergeWheel:
        // With progress 2 of 5 this gives "5" and "(2/5)".
        return {Plain(t), Pair(Plain(p), Plain(t))};
    case QuestType::GameTime:
    case QuestType::SpeedUpTime:
        return {Pair(TimeFormat::MinuteSecondFormat(p), TimeFormat::MinuteSecondFormat(t))};
    case QuestType::Income:
        return {Pair(RichTextHelper::GetMoneyFormat(NumberUnitConversion::ToUnit(p, 1000, 3)),
                     RichTextHelper::GetMoneyFormat(NumberUnitConversion::ToUnit(t, 1000, 3)))};
    default:
        return {Pair(Plain(p), Plain(t))};
    }
}

std::string QuestBarText::RewardAmount(EntityScene& scene, const DocReward& reward) {
    switch (reward.Type) {
    case ERewardType::Money:
        // Param is a power of ten: Param 3 with Count 5 makes 5000 before it is shortened.
        return NumberUnitConversion::ToUnit(std::pow(10.0, reward.Param) * reward.Count, 1000, 3);
    case ERewardType::Gem:
        return NumberUnitConversion::ToUnit(reward.Count, 1000, 3);
    case ERewardType::MoneyPerSecond:
        return NumberUnitConversion::ToUnit(NumericHelper::GetPerSecondIncome(scene) * reward.Count, 1000, 3);
    case ERewardType::Petrol:
    case ERewardType::AdTicket:
    case ERewardType::Prop:
        return std::to_string(reward.Count);
    case ERewardType::VenueCard:
        return std::to_string(reward.Count).append("min");
    default:
        return {};
    }
}

} // namespace Quarvel
