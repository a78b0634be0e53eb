// The quest bar's description arguments by quest type and its reward amount by reward kind.
#include "../QuestTestSupport.h"

#include "blocks/values/NumericHelper.h"
#include "guides/view/QuestBarText.h"

using namespace Quarvel;
using namespace questtest;

namespace {

// Checks QuestBarText directly, with no window involved, by comparing its strings with tables. The
// quests come from a game started on one row per case, the rewards are built by hand, and the game
// supplies the income that one reward kind depends on.
TEST(QuestBarTextTest, TheDescriptionTakesTheArgumentsOfItsType) {
    struct Case {
        QuestType type;
        int32_t count, param;
        double progress;
        // The merge types give two arguments, the target and then the progress in brackets. The
        // other types give one.
        std::vector<std::string> args;
    };
    // Times are in seconds: 75 of 300 reads 01:15/05:00. An income target is count times ten to
    // the power of param, so 5 with param 4 is 50000, shown as $50K.
    const Case cases[] = {
        {QuestType::MergeWheel, 5, 0, 3, {"5", "(3/5)"}},
        {QuestType::MergeBody, 3, 0, 0, {"3", "(0/3)"}},
        {QuestType::GameTime, 300, 0, 75, {"(01:15/05:00)"}},
        {QuestType::SpeedUpTime, 30, 0, 4, {"(00:04/00:30)"}},
        {QuestType::Income, 5, 3, 600, {"($600 /$5K )"}},
        {QuestType::Income, 5, 4, 12500, {"($12.5K /$50K )"}},
        {QuestType::ForgingItem, 20, 0, 7, {"(7/20)"}},
        {QuestType::Race, 3, 0, 1, {"(1/3)"}},
        {QuestType::FinishGuild, 1, 0, 0, {"(0/1)"}},
    };
    std::vector<DocQuest> rows;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i)
        rows.push_back(Row(i + 1, i + 2, cases[i].type, cases[i].count, cases[i].param));
    rows.back().NextId = 0;
    QuestData data(rows, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
        SCOPED_TRACE(TableEnumText(cases[i].type));
        Quest& quest = g.QuestOf(i + 1);
        // Written straight into the quest, so it need not be the current one and no target is
        // checked.
        quest.progress = cases[i].progress;
        EXPECT_EQ(QuestBarText::DescriptionArgs(quest), cases[i].args);
    }
}

TEST(QuestBarTextTest, EveryRewardKindShowsItsOwnAmount) {
    QuestGame g;
    ASSERT_TRUE(g.Start());
    const double perSecond = NumericHelper::GetPerSecondIncome(g.Current());
    // With no income the per-second case would expect a plain zero and prove little.
    ASSERT_GT(perSecond, 0);
    struct Case {
        ERewardType type;
        // Param matters for money, where 5 with param 2 gives 500. For the prop it is 9001 and
        // does not show in the amount.
        int32_t count, param;
        std::string shown;
    };
    const Case cases[] = {
        {ERewardType::Money, 5, 2, "500"},
        {ERewardType::Money, 8, 3, "8K"},
        {ERewardType::Gem, 10, 0, "10"},
        {ERewardType::MoneyPerSecond, 60, 0, QuestBarText::Plain(perSecond * 60)},
        {ERewardType::Petrol, 3, 0, "3"},
        {ERewardType::AdTicket, 2, 0, "2"},
        {ERewardType::Prop, 4, 9001, "4"},
        {ERewardType::VenueCard, 15, 0, "15min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TableEnumText(c.type));
        DocReward reward;
        reward.Type = c.type;
        reward.Count = c.count;
        reward.Param = c.param;
        EXPECT_EQ(QuestBarText::RewardAmount(g.Current(), reward), c.shown);
    }
}

} // namespace
