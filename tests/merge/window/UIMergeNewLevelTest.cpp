// The new-level window in the booted game: the cells a claim upgrades, the faces by the advert
// state, the advert claim, the plain claim, no-thanks, a board changed while the window is open,
// each part's own reward, hide and open again, and the guide's claim.
#include "../UIMergeNewLevelFixture.h"

#include "platform/Adverts.h"
#include "support/ViewTemplates.h"
#include "tables/NumberUnitConversion.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIComponent.h"

using namespace Quarvel;
using MergeTest::NewLevelFixture;
using Platform::AdOutcome;
using Platform::Adverts;

namespace {

// Plays the new-level window from the merge that makes a new part to the claim or refusal of its
// reward. A test places parts with Put, calls MergePair to create the pending reward, opens the
// window for that part, presses a button and compares layout, money and pending reward with
// readings taken before the press. Advert removal is set before Open in the tests that need it,
// because the faces follow the advert state at opening. The money checks depend on idle payments
// being stopped in SetUp.
class UIMergeNewLevelTest : public NewLevelFixture {
protected:
    void SetUp() override {
        NewLevelFixture::SetUp();
        // Frames run between two readings of the money, so idle income would otherwise add to the
        // difference the tests measure.
        game.StopIdlePayments();
        // Sets the car's best part, which limits the cells a claim may choose: a 1006 on the board
        // lies above 1005 and is passed over.
        FitCarPart(1005);
    }
    static void RemoveAdverts() { AdComponent::Instance->isRemoveAll = true; }
    // The expected amounts are worked out from the current income and the table's count, so a test
    // reads them before the press, while the income is still the one the window used.
    static double AdReward() { return Income() * T().TbMergeConfig.MergeLevelAdReward.Count; }
    static double NoThanksReward() { return Income() * T().TbMergeConfig.MergeLevelReward.Count; }
    // Turns three visibility flags into one comparable list: {1, 0, 1} from Faces means the advert
    // and no-thanks buttons without the claim button.
    static Ids Shown3(Platform::Component* a, Platform::Component* b, Platform::Component* c) {
        return Ids{Shown(a) ? 1 : 0, Shown(b) ? 1 : 0, Shown(c) ? 1 : 0};
    }
    // The ad, claim and no-thanks buttons, shown or not.
    static Ids Faces() { return Shown3(AdButton(), GetButton(), NoThanksButton()); }
};

TEST_F(UIMergeNewLevelTest, TheTemplatesHoldTheElementsOfTheirViews) {
    EXPECT_EQ(TestSupport::ViewTemplateFaults(game.Host().Assets(),
                                              {"UIMergeNewLevelViewComponent", "ESEquipRewardGridViewComponent", "ESNewPartBtnViewComponent"}),
              std::vector<std::string>{});
}

// Level counts before position: cell 2 with a level 1 part comes before cell 1 with a level 2
// part. Cell 3 is passed over, so the third place falls to cell 4, the first empty one.
TEST_F(UIMergeNewLevelTest, TheCellsShowTheWeakestPartsThenEmptyCellsAsAStandIn) {
    Put(1, 1002);
    Put(2, 2001);
    Put(3, 1006); // above the car's best part: not chosen
    MergePair(3001);
    Open(3002);
    UIMergeNewLevel& window = *NewLevel();
    EXPECT_EQ(CellIds(window.mergeGrids), (Ids{2, 1, 4})) << "weakest first, then the first empty cell";
    ASSERT_EQ(window.esEquipRewardGrids.size(), 3u);
    const struct {
        std::string icon, level;
    } shown[] = {{IconName(2001), "1"}, {IconName(1002), "2"}, {ESEquipRewardGrid::EmptyIcon, "?"}};
    for (size_t i = 0; i < 3; ++i) {
        ESEquipRewardGrid& cell = *window.esEquipRewardGrids[i];
        // Each widget must hold the very grid at its own index, or a cell would show one part
        // while the claim upgrades another.
        EXPECT_EQ(cell.data, window.mergeGrids[i]);
        EXPECT_EQ(SpriteName(ESEquipRewardGridSystem::View(cell)->E_RewardIconImage()), shown[i].icon) << i;
        EXPECT_EQ(LevelText(ESEquipRewardGridSystem::View(cell)->ESTextWithShadow()), shown[i].level) << i;
    }
    EXPECT_EQ(SpriteName(NewLevelView().E_MergeBeforeImage()), IconName(3002));
    ASSERT_EQ(window.esRewardGrids.size(), 1u);
    // The two amounts use different formatters: the pending reward goes through CostAmount, the
    // no-thanks label through ToUnit.
    EXPECT_EQ(LevelText(ESRewardGridSystem::View(*window.esRewardGrids[0])->ESTextWithShadow()), ESWidgetHelper::CostAmount(AdReward()));
    EXPECT_EQ(NewLevelView().E_MoneyTextText()->Text(), NumberUnitConversion::ToUnit(NoThanksReward(), 1000, 3));
}

TEST_F(UIMergeNewLevelTest, WithAdvertsRemovedThePlainClaimUpgradesPaysAndCloses) {
    RemoveAdverts();
    Put(1, 1002);
    MergePair(3001);
    Open(3002);
    EXPECT_EQ(Faces(), (Ids{0, 1, 0})) << "only the claim button";
    const double before = Money();
    const double reward = AdReward();
    ASSERT_TRUE(Press(GetButton()));
    game.RunFrames(2);
    EXPECT_FALSE(Visible<UIMergeNewLevel>());
    const Ids layout = Layout();
    // The upgrade is exact, 1002 to 1003, while cells 2 and 3 were empty and receive a draw, so
    // only their being filled is checked.
    EXPECT_EQ(layout[0], 1003);
    EXPECT_NE(layout[1], 0) << "drawn into the empty cell";
    EXPECT_NE(layout[2], 0);
    EXPECT_NEAR(Money(), before + reward, 1) << "the pending reward and nothing for no-thanks";
    EXPECT_TRUE(Reward().rewards.empty());
    EXPECT_EQ(Tracked(AdvertEvent()), 0u) << "nothing was watched";
}

TEST_F(UIMergeNewLevelTest, WithAdvertsOnNoThanksPaysItsAmountOnceAndDeclinesThePartsReward) {
    Adverts::Instance().SetAvailable(true);
    Put(1, 1002);
    MergePair(3001);
    Open(3002);
    EXPECT_EQ(Faces(), (Ids{1, 0, 1}));
    const double before = Money();
    const double amount = NoThanksReward();
    EXPECT_EQ(NewLevelView().E_MoneyTextText()->Text(), NumberUnitConversion::ToUnit(amount, 1000, 3)) << "as the label shows";
    // Kept whole, so that an upgrade in any cell would show as a difference after the refusal.
    const Ids layout = Layout();
    ASSERT_TRUE(Press(NoThanksButton()));
    game.RunFrames(2);
    EXPECT_FALSE(Visible<UIMergeNewLevel>());
    EXPECT_NEAR(Money(), before + amount, 1);
    EXPECT_EQ(Layout(), layout) << "nothing upgraded";
    EXPECT_TRUE(Reward().newPartIds.empty()) << "declined: no button comes back after a restart to pay again";
    EXPECT_TRUE(Reward().rewards.empty());
    EXPECT_EQ(Tracked(AdvertEvent()), 0u);
}

// Both outcomes run on one opening of the window. The failed advert must leave the reward pending
// and the button usable, so the readings taken at the start also serve the second press.
TEST_F(UIMergeNewLevelTest, TheAdvertClaimPaysOnlyWhenTheAdvertWasWatched) {
    Adverts::Instance().SetAvailable(true);
    Put(1, 1002);
    MergePair(3001);
    Open(3002);
    const double before = Money();
    const double reward = AdReward();
    const Ids layout = Layout();

    Adverts::Instance().ScriptNext(AdOutcome::Failed, 1);
    ASSERT_TRUE(Press(AdButton()));
    game.RunFrames(3);
    EXPECT_TRUE(Visible<UIMergeNewLevel>()) << "a failed advert keeps the window";
    EXPECT_EQ(Layout(), layout);
    // Exact equality, since a failed advert may pay nothing at all.
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(Reward().rewards.size(), 1u);
    EXPECT_EQ(Tracked(AdvertEvent()), 0u);

    // Each press gets its own scripted outcome, set just before it.
    Adverts::Instance().ScriptNext(AdOutcome::Watched, 1);
    ASSERT_TRUE(Press(AdButton()));
    game.RunFrames(3);
    EXPECT_FALSE(Visible<UIMergeNewLevel>());
    EXPECT_EQ(Layout()[0], 1003);
    EXPECT_NE(Layout()[1], 0);
    EXPECT_NEAR(Money(), before + reward, 1);
    EXPECT_TRUE(Reward().rewards.empty());
    EXPECT_EQ(Tracked(AdvertEvent()), 1u);
}

TEST_F(UIMergeNewLevelTest, EachNewPartClaimedPaysItsOwnRewardOnceAndUpgrades) {
    RemoveAdverts();
    Put(1, 1002);
    for (int32_t itemId : {3001, 2001, 1001}) MergePair(itemId);
    ASSERT_EQ(ButtonIds(), (Ids{3002, 2002, 1002}));
    // Claimed in another order than the buttons stand in: 2002 is second in the list but goes
    // first. A claim that took the first reward instead of the opened part's own would be found
    // out.
    for (int32_t itemId : {2002, 1002, 3002}) {
        SCOPED_TRACE(itemId);
        Open(itemId);
        // A fatal failure inside Open returns only from Open, so the test stops here before it
        // dereferences the window.
        ASSERT_FALSE(HasFatalFailure());
        UIMergeNewLevel& window = *NewLevel();
        EXPECT_EQ(window.esRewardGrids.size(), 1u) << "its reward is shown";
        ASSERT_FALSE(window.mergeGrids.empty());
        // Read anew in each round, because the previous claim changed both the board and the
        // money.
        const Ids layout = Layout();
        const double before = Money();
        const double reward = AdReward();
        ASSERT_TRUE(Press(GetButton()));
        game.RunFrames(2);
        EXPECT_NEAR(Money(), before + reward, 1) << "and paid";
        EXPECT_NE(Layout(), layout) << "the cells are upgraded too";
    }
    EXPECT_TRUE(ButtonIds().empty());
    EXPECT_TRUE(Reward().newPartIds.empty());
    EXPECT_TRUE(Reward().rewards.empty()) << "nothing left to pay";
}

// The choice of cells is fixed at opening, but their contents are read at the claim. Cells 1, 2
// and 3 are chosen, then each is changed behind the open window, and the claim must act on what it
// finds.
TEST_F(UIMergeNewLevelTest, TheClaimTakesEachChosenCellAsItIsNow) {
    RemoveAdverts();
    Put(1, 1002);
    MergePair(3001);
    Open(3002);
    ASSERT_EQ(CellIds(NewLevel()->mergeGrids), (Ids{1, 2, 3}));
    GridSystem::RemoveItem(Cell(1)); // emptied
    Put(2, 2001);                    // filled
    GridSystem::PutBox(Cell(3), 4);  // boxed
    ASSERT_TRUE(Press(GetButton()));
    game.RunFrames(2);
    const Ids layout = Layout();
    EXPECT_NE(layout[0], 0) << "an emptied cell gets a draw";
    EXPECT_EQ(layout[1], 2002) << "a filled cell gets the upgrade";
    EXPECT_EQ(layout[2], 0) << "the box stays";
    EXPECT_EQ(Cell(3).boxGiftId, 4);
    EXPECT_NE(layout[3], 0) << "the boxed cell's draw goes to the first empty cell";
}

TEST_F(UIMergeNewLevelTest, HiddenThenOpenedFromAnotherButtonItShowsOnlyThatPartAndFreshCells) {
    Put(1, 1002);
    MergePair(3001);
    MergePair(2001);
    Open(3002);
    ASSERT_EQ(CellIds(NewLevel()->mergeGrids), (Ids{1, 2, 3}));
    // Hiding must reset the part id and empty all three lists, as the same window object is used
    // again for the next part.
    UIComponentSystem::HideWindow(Windows(), &UIMergeNewLevel::StaticType());
    game.RunFrames(1);
    UIMergeNewLevel& window = *NewLevel();
    EXPECT_EQ(window.itemId, 0);
    EXPECT_TRUE(window.esRewardGrids.empty());
    EXPECT_TRUE(window.esEquipRewardGrids.empty());
    EXPECT_TRUE(window.mergeGrids.empty());

    // A level 1 part in cell 2 now ranks before the 1002 in cell 1, so the order becomes 2, 1, 3.
    // A choice kept from the first opening would still read 1, 2, 3.
    Put(2, 1001);
    Open(2002);
    EXPECT_EQ(window.itemId, 2002);
    EXPECT_EQ(SpriteName(NewLevelView().E_MergeBeforeImage()), IconName(2002));
    EXPECT_EQ(CellIds(window.mergeGrids), (Ids{2, 1, 3}));
    ASSERT_EQ(window.esEquipRewardGrids.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(window.esEquipRewardGrids[i]->data, window.mergeGrids[i]) << i;
    EXPECT_EQ(window.esRewardGrids.size(), 1u);
    size_t objects = 0;
    // Only active children count, so a widget that stays under the node inactive does no harm,
    // while one left showing would raise the sum above 3 + 1.
    for (Platform::Node* child : NewLevelView().EG_RewardsGrid()->GetNode().Children()) objects += child->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(objects, 4u) << "three upgrade cells and one reward cell, none left from before";
}

TEST_F(UIMergeNewLevelTest, GuideModeLeavesTheClaimButtonVisibleAndPressable) {
    Adverts::Instance().SetAvailable(true);
    Put(1, 1002);
    MergePair(3001);
    // A second new part is needed so that the window can be opened once more after the guide's
    // claim.
    MergePair(2001);
    Open(3002);
    // Called after Open, because it overrides the faces the opening chose: with adverts on they
    // would be {1, 0, 1}, and the guide turns them into {0, 1, 0}.
    UIMergeNewLevelSystem::BeginnerGuideShow(*NewLevel());
    EXPECT_EQ(Faces(), (Ids{0, 1, 0}));
    EXPECT_FALSE(Shown(NewLevelView().EG_ExtraReward()));
    ASSERT_TRUE(Press(GetButton()));
    game.RunFrames(2);
    EXPECT_FALSE(Visible<UIMergeNewLevel>());
    EXPECT_EQ(Layout()[0], 1003);
    EXPECT_EQ(Reward().newPartIds, (Ids{2002})) << "claimed";

    // Opened without the guide call this time, so the guide's faces and the hidden extra reward
    // must not carry over.
    Open(2002);
    EXPECT_EQ(Faces(), (Ids{1, 0, 1})) << "the next opening shows the faces of the advert state";
    EXPECT_TRUE(Shown(NewLevelView().EG_ExtraReward()));
}

} // namespace
