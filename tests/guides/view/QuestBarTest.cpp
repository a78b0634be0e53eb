// The quest bar on the main screen: hidden while the quests are locked, the current quest's text
// and reward, the claimable state with the finger until a first claim, the icons a claim flies by
// reward kind, and the bar's end with the chain's.
#include "../QuestTestSupport.h"

#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericHelper.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "guides/view/ESQuestBar.h"
#include "platform/PointerRouter.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/window/UIComponent.h"
#include "world/PetrolComponent.h"
#include "world/window/UIMain.h"

using namespace Quarvel;
using namespace questtest;

namespace {

// Starts a game on a small quest table, moves the current quest along and reads the bar as a
// player sees it. Progress changes the text at once, the fill animation follows, and only when it
// ends does the claim appear. A press then pays, sends icons flying and brings the next quest or
// hides the bar. WithReward works on its own copy of the row, and kinds other than money and
// petrol get the gem icon.
DocQuest WithReward(DocQuest row, ERewardType type, int32_t count, int32_t param = 0) {
    row.Reward.Type = type;
    row.Reward.Count = count;
    row.Reward.Param = param;
    row.Reward.Image = type == ERewardType::Money ? "Icon/Reward/Money" : type == ERewardType::Petrol ? "Icon/Reward/Petrol" : "Icon/Reward/Gem";
    return row;
}

class QuestBarTest : public ::testing::Test {
protected:
    UIComponent& Windows() { return *g.Client().GetComponent<UIComponent>(); }
    // Looks the bar up at each call instead of keeping it, so it is also the right one after a
    // restart.
    ESQuestBar& Bar() {
        UIMain* main = UIComponentSystem::GetWindow<UIMain>(Windows());
        EXPECT_NE(main, nullptr);
        return *main->View()->QuestBar();
    }
    ESQuestBarViewComponent& View() { return *ESQuestBarSystem::View(Bar()); }
    // Counts hidden parents as well. The bar object exists while the bar is hidden, so this can be
    // asked at any time.
    bool BarShown() { return Bar().uiTransform && Bar().uiTransform->ActiveInHierarchy(); }
    static bool Shown(const Platform::Component* c) { return c != nullptr && c->GetNode().ActiveInHierarchy(); }
    static std::string Text(ESTextWithShadow* label) { return ESTextWithShadowSystem::View(*label)->E_TextText()->Text(); }
    std::string Desc() { return Text(View().ESQuestDesc()); }
    std::string Amount() { return Text(View().ESRewardNum()); }
    // The button decides the answer, and the other parts must agree with it: background and stars
    // show with the button, the progress bar only without it. Each call checks this, whichever
    // result the caller expects.
    bool Claimable() {
        const bool claim = Shown(View().E_ButtonButton());
        EXPECT_EQ(Shown(View().E_FinishBgImage()), claim);
        EXPECT_EQ(Shown(View().EG_XingXing()), claim);
        const Platform::Node* fill = ESProgressBarSystem::View(*View().ESProgressBar())->uiTransform.Get();
        EXPECT_EQ(fill != nullptr && fill->ActiveInHierarchy(), !claim)
            << "the progress bar gives way to the claim";
        return claim;
    }
    bool Finger() {
        const ESQuestBar& bar = Bar();
        // The bar may still hold a finger view that has been disposed, which counts as no finger.
        if (!bar.beginnerGuideFingerView || bar.beginnerGuideFingerView->IsDisposed()) return false;
        // Looks for this bar's own node, so a finger shown by something else does not count.
        for (Platform::Node* shown : BeginnerGuideFingerViewSystem::Shown())
            if (shown == bar.beginnerGuideFingerView->fingerSceneObject.Get()) return true;
        return false;
    }
    size_t Flying(const std::string& key) {
        size_t n = 0;
        for (Platform::Node* child : Windows().OtherRoot->Children()) {
            auto* marker = child->GetComponent<BehaviourPoolObject>();
            // Skips children without a pool marker, icons of another key and icons already back in
            // the pool.
            if (marker != nullptr && marker->Key == key && !marker->IsPooled) ++n;
        }
        return n;
    }
    // The current quest to its target, and the bar's fill animation to its end.
    void Reach() {
        // Sets the progress straight to the target without playing the quest's action.
        QuestSystem::MaxProgress(*g.Cur());
        g.game.RunFrames(30);
    }
    void PressClaim() {
        // Presses through the pointer router and not by a direct call, so the button has to be
        // reachable. Describe tells why when it is not.
        const Platform::PressResult result = g.game.Host().Pointers().Press(&View().E_ButtonButton()->GetNode());
        EXPECT_TRUE(result.Clicked()) << result.Describe();
        g.game.RunFrames(1);
    }

    QuestGame g;
};

TEST_F(QuestBarTest, HiddenWhileLockedAndShownAtOnceWhenTheQuestsUnlock) {
    // The second argument of Row is the next quest's id, and 0 ends the chain.
    QuestData data({WithReward(Row(1, 0, QuestType::Race, 3), ERewardType::Gem, 5)}, 1);
    ASSERT_TRUE(g.Start(data.Path()));
    g.game.RunFrames(2);
    EXPECT_FALSE(BarShown()) << "locked";
    // Progress made while locked must be lost: after the unlock the text reads 0/3, not 1/3.
    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 1);
    EXPECT_FALSE(BarShown());

    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    g.game.RunFrames(1);
    ASSERT_TRUE(BarShown()) << "at once with the first quest";
    EXPECT_EQ(Desc(), "Finish a race (0/3)");
    EXPECT_EQ(Amount(), "5");
    EXPECT_NE(View().E_RewardIconImage()->sprite.Get(), nullptr);
    EXPECT_FALSE(Claimable());
    EXPECT_FALSE(Finger());

    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 1);
    g.game.RunFrames(30);
    EXPECT_EQ(Desc(), "Finish a race (1/3)");
    EXPECT_NEAR(ESProgressBarSystem::View(*View().ESProgressBar())->E_ProgressImage()->FillAmount(), 1.0f / 3, 1e-4);
    EXPECT_FALSE(Claimable());

    QuestSystem::MaxProgress(*g.Cur());
    // No frame has run since MaxProgress, so the text changes at once while the claim still waits
    // for the fill.
    EXPECT_EQ(Desc(), "Finish a race (3/3)");
    EXPECT_FALSE(Claimable()) << "the claim waits for the fill to end";
    g.game.RunFrames(30);
    EXPECT_TRUE(Claimable());
    EXPECT_TRUE(Finger()) << "no quest was ever claimed";
}

TEST_F(QuestBarTest, AClaimPaysFliesAndShowsTheNextQuestAndTheLastHidesTheBar) {
    // The second reward is 5 with param 2, that is 5 times 10 to the power 2, or 500 money.
    QuestData data({WithReward(Row(1, 2, QuestType::Race, 1), ERewardType::Gem, 5), WithReward(Row(2, 0, QuestType::Race, 1), ERewardType::Money, 5, 2)},
                   1);
    // Has to be set before Start. With the guides off the quests are open from the beginning.
    g.guides = false;
    ASSERT_TRUE(g.Start(data.Path()));
    g.game.RunFrames(2);
    ASSERT_TRUE(BarShown()) << "the dialog guide has ended: the quests are open";
    Reach();
    ASSERT_TRUE(Claimable());
    EXPECT_TRUE(Finger());

    const int32_t gems = NumericHelper::GetGem(g.Client());
    PressClaim();
    EXPECT_EQ(NumericHelper::GetGem(g.Client()), gems + 5) << "paid at the tap";
    // Five icons are not the amount: a reward of 12 gems, tested further down, also sends five.
    EXPECT_EQ(Flying("UI/Fly/Gem"), 5u);
    EXPECT_EQ(Flying("UI/Fly/Money"), 0u);
    EXPECT_FALSE(Finger());
    EXPECT_EQ(Desc(), "Finish a race (0/1)") << "the next quest at once";
    EXPECT_EQ(Amount(), "500");
    EXPECT_FALSE(Claimable());
    // Called directly because the button is hidden now and cannot be pressed.
    ESQuestBarSystem::ClickFinish(Bar());
    EXPECT_EQ(g.Cur()->configId, 2) << "a tap on a quest not claimable does nothing";

    Reach();
    EXPECT_TRUE(Claimable());
    EXPECT_FALSE(Finger()) << "once a quest was claimed the finger never returns";
    const double money = NumericHelper::GetMoney(g.Client());
    PressClaim();
    EXPECT_EQ(NumericHelper::GetMoney(g.Client()), money + 500);
    EXPECT_EQ(Flying("UI/Fly/Money"), 5u);
    EXPECT_FALSE(BarShown()) << "the chain has ended";
    // Progress after the last quest has nothing to go to and must not bring the bar back.
    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 1);
    g.game.RunFrames(30);
    EXPECT_FALSE(BarShown());
    ASSERT_TRUE(g.Restart());
    g.game.RunFrames(2);
    EXPECT_FALSE(BarShown()) << "for good";
}

TEST_F(QuestBarTest, EachRewardKindShowsItsOwnAmountAndOnlyMoneyAndGemsFly) {
    struct Case {
        ERewardType type;
        // For money, param is a power of ten: 3 with param 3 is 3000, shown as 3K, and 7 with
        // param 2 is 700. The other kinds here leave it at 0.
        int32_t count, param;
        std::string amount;
        size_t money, gems; // icons flown by the claim
    };
    const Case cases[] = {
        {ERewardType::Money, 3, 3, "3K", 5, 0},      {ERewardType::Petrol, 4, 0, "4", 0, 0}, {ERewardType::Gem, 12, 0, "12", 0, 5},
        {ERewardType::AdTicket, 2, 0, "2", 0, 0},    {ERewardType::Money, 7, 2, "700", 5, 0},
    };
    std::vector<DocQuest> rows;
    // Ids run from 1, each row pointing to the next, so claims walk through the cases in table
    // order.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i)
        rows.push_back(WithReward(Row(i + 1, i + 2, QuestType::SellItem, 1), cases[i].type, cases[i].count, cases[i].param));
    // The loop gave the last row a next id of 6, which does not exist. 0 ends the chain there and
    // lets the bar hide after the last claim.
    rows.back().NextId = 0;
    QuestData data(rows, 1);
    g.guides = false;
    ASSERT_TRUE(g.Start(data.Path()));
    g.game.RunFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(TableEnumText(c.type) + std::string(" ") + c.amount);
        ASSERT_TRUE(BarShown());
        EXPECT_EQ(Amount(), c.amount) << "its own amount, not the last quest's";
        Reach();
        // Counted before the press and subtracted after it, so icons left from an earlier claim
        // cannot spoil the result.
        const size_t money = Flying("UI/Fly/Money"), gems = Flying("UI/Fly/Gem");
        PressClaim();
        EXPECT_EQ(Flying("UI/Fly/Money") - money, c.money);
        EXPECT_EQ(Flying("UI/Fly/Gem") - gems, c.gems);
        g.game.RunFrames(120); // the icons land
    }
    EXPECT_FALSE(BarShown());
}

} // namespace
