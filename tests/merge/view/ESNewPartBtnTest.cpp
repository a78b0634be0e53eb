// The main screen's new-part buttons in the booted game: at most three, the guide finger until the
// first click, one opening per button, and the buttons of saved ids after a restart.
#include "../UIMergeNewLevelFixture.h"

#include "merge/window/NewMergeItemEventEventShowNewItemWindow.h"
#include "platform/PointerRouter.h"
#include "ui/window/UIComponent.h"

using namespace Quarvel;
using MergeTest::NewLevelFixture;

namespace {

// Merges pairs of equal parts in the booted game and checks that the bar's buttons, the objects
// behind them and the saved newPartIds tell the same story. A merge records its result at once,
// while the button needs a further frame, so the tests run frames before reading ButtonIds.
// Opening a button removes it from the bar but not from newPartIds; only claiming the reward does
// that, which is why a restart can bring an opened button back.
class ESNewPartBtnTest : public NewLevelFixture {};

TEST_F(ESNewPartBtnTest, FourNewPartsLeaveThreeButtonsForTheLastThree) {
    // Two 1001 make one 1002, so the new parts arrive as 1002, 2002, 3002 and 1003. The fourth
    // pushes out the oldest, 1002, both from the bar and from the saved ids.
    for (int32_t itemId : {1001, 2001, 3001, 1002}) MergePair(itemId);
    game.RunFrames(1);
    EXPECT_EQ(ButtonIds(), (Ids{2002, 3002, 1003}));
    EXPECT_EQ(BarObjects(), 3u) << "the first button's object went with it";
    EXPECT_EQ(Reward().newPartIds, (Ids{2002, 3002, 1003}));
    for (ESNewPartBtn* button : Buttons()) {
        EXPECT_TRUE(button->beginnerGuideFingerView) << button->itemId;
        EXPECT_EQ(LevelText(ESNewPartBtnSystem::View(*button)->ESNum()),
                  std::to_string(ItemHelper::GetItemEquipmentDoc(button->itemId)->Level));
        EXPECT_EQ(SpriteName(ESNewPartBtnSystem::View(*button)->E_IconImage()),
                  IconName(button->itemId));
    }
}

TEST_F(ESNewPartBtnTest, TheFirstClickOpensTheWindowOnceAndTakesEveryFingerAway) {
    for (int32_t itemId : {1001, 2001, 3001}) MergePair(itemId);
    game.RunFrames(1);
    ASSERT_EQ(Buttons().size(), 3u);
    EXPECT_FALSE(Clicked());

    // A second tap where the button was opens nothing more.
    ESNewPartBtn& first = *Buttons()[1];
    // Taken before the first press so that both taps go to the same node; looking the button up
    // again for the second tap could find a neighbour instead.
    Platform::Node& node = ButtonOf(first)->GetNode();
    EXPECT_TRUE(game.Host().Pointers().Press(&node).Clicked());
    game.Host().Pointers().Press(&node);
    game.RunFrames(3);
    ASSERT_TRUE(Visible<UIMergeNewLevel>());
    EXPECT_EQ(NewLevel()->itemId, 2002);
    EXPECT_EQ(NewLevel()->esRewardGrids.size(), 1u) << "the pending reward shown once";
    EXPECT_EQ(ButtonIds(), (Ids{1002, 3002}));
    EXPECT_EQ(BarObjects(), 2u);
    EXPECT_EQ(Reward().newPartIds, (Ids{1002, 2002, 3002})) << "saved until its reward is claimed";
    EXPECT_TRUE(Clicked());
    for (ESNewPartBtn* button : Buttons()) EXPECT_FALSE(button->beginnerGuideFingerView) << button->itemId;

    // Two 1002 make 1003, which gets the newest button and so stands last in the list.
    MergePair(1002);
    game.RunFrames(1);
    EXPECT_EQ(ButtonIds(), (Ids{1002, 3002, 1003}));
    EXPECT_FALSE(Buttons().back()->beginnerGuideFingerView) << "no finger once a button was used";
}

TEST_F(ESNewPartBtnTest, WithoutTheMainScreenTheRewardWaitsForItsButton) {
    // With the main screen closed there is no bar, so the merge can only leave its reward and its
    // saved id behind.
    UIComponentSystem::CloseWindow(Windows(), &UIMain::StaticType());
    game.RunFrames(1);
    ASSERT_EQ(Main(), nullptr);
    MergePair(1001);
    EXPECT_EQ(Reward().rewards.size(), 1u) << "pending all the same";
    EXPECT_EQ(Reward().newPartIds, (Ids{1002}));

    Show<UIMain>();
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Buttons().empty());
    // Showing the main screen alone builds no buttons; this call makes them from newPartIds. The
    // second call below must find the button of 1002 already there.
    ESNewPartBtnSystem::RestoreSaved(Client());
    game.RunFrames(1);
    EXPECT_EQ(ButtonIds(), (Ids{1002}));
    ESNewPartBtnSystem::RestoreSaved(Client());
    game.RunFrames(1);
    EXPECT_EQ(ButtonIds(), (Ids{1002})) << "a saved id has one button";
}

TEST_F(ESNewPartBtnTest, TheButtonsAndThePendingRewardAreBackAfterARestart) {
    for (int32_t itemId : {1001, 2001, 3001}) MergePair(itemId);
    game.RunFrames(1);
    Open(2002);
    ASSERT_EQ(ButtonIds(), (Ids{1002, 3002}));

    // The game ends while the window of 2002 is open.
    ASSERT_TRUE(game.Restart());
    game.RunFrames(5);
    AddAdverts();
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Reward().rewards.size(), 1u);
    EXPECT_EQ(Reward().newPartIds, (Ids{1002, 2002, 3002}));
    // The boot's first build of the merge board brought them back.
    EXPECT_EQ(ButtonIds(), (Ids{1002, 2002, 3002})) << "the one opened was not claimed";
    for (ESNewPartBtn* button : Buttons()) EXPECT_FALSE(button->beginnerGuideFingerView) << "the flag is saved too";

    AdComponent::Instance->isRemoveAll = true;
    Open(2002);
    // A fatal assertion inside the Open helper only leaves the helper, so the test has to stop
    // itself before it reads NewLevel().
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(NewLevel()->itemId, 2002);
    EXPECT_EQ(NewLevel()->esRewardGrids.size(), 1u);
    ASSERT_TRUE(Press(GetButton()));
    game.RunFrames(2);
    ASSERT_TRUE(game.Restart());
    game.RunFrames(5);
    EXPECT_EQ(Reward().newPartIds, (Ids{1002, 3002}));
    EXPECT_EQ(ButtonIds(), (Ids{1002, 3002})) << "a claimed one stays claimed";
}

TEST_F(ESNewPartBtnTest, AQuitWhileTheMergePlaysKeepsTheNewPartsRecordAndButton) {
    const int32_t a = LastOpenCell() - 1, b = LastOpenCell();
    // Parts with their widgets, so the merge window animates the merge.
    for (int32_t cell : {a, b}) {
        Item* part = ItemFactory::CreateItem(Current(), 1001);
        // Adding a part is a task that spans frames. The wait gives up after 60 frames, and the
        // assertion then reports it instead of the loop hanging.
        KivTask<bool> added = MergeHelper::AddItem(Ref<MergeGrid>(Cell(cell)), Ref<Item>(*part));
        for (int i = 0; i < 60 && !added.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(added.IsCompleted() && added.GetResult());
    }
    // Started without waiting for its end, so that the restart below falls in the middle of the
    // merge.
    MergeHelper::OnDrop(Ref<MergeGrid>(Cell(b)), Ref<MergeGrid>(Cell(a))).Coroutine();
    game.RunFrames(1);
    ASSERT_TRUE(Cell(b).IsUsing()) << "the merge window still plays the merge";

    ASSERT_TRUE(game.Restart());
    game.RunFrames(5);
    AddAdverts();
    // The result was recorded although its animation did not finish, so the record, the reward and
    // the saved id must be written before the merge has played out.
    EXPECT_TRUE(Recorded(1002));
    EXPECT_EQ(Reward().newPartIds, (Ids{1002}));
    EXPECT_EQ(Reward().rewards.size(), 1u);
    EXPECT_EQ(ButtonIds(), (Ids{1002}));
}

TEST_F(ESNewPartBtnTest, AWindowThatFailsToShowLeavesTheButtonForAnotherTap) {
    MergePair(1001);
    game.RunFrames(1);
    ASSERT_EQ(ButtonIds(), (Ids{1002}));
    // Its window cannot be made for now.
    const UIComponent::WindowKey key = &UIMergeNewLevel::StaticType();
    // A copy of the path, because the entry it comes from is removed on the next line.
    const std::string path = *Windows().windowIdPaths.Find(key);
    Windows().windowIdPaths.Remove(key);
    ASSERT_TRUE(Press(ButtonOf(*Buttons()[0])));
    game.RunFrames(3);
    // Registered again before the next assertion, which would leave the test early on failure, and
    // in time for the second tap.
    Windows().windowIdPaths.Set(key, path);
    ASSERT_FALSE(Visible<UIMergeNewLevel>());
    EXPECT_TRUE(game.Log().Contains("window not registered: UIMergeNewLevel"));
    EXPECT_EQ(ButtonIds(), (Ids{1002})) << "the button stays";
    EXPECT_EQ(Reward().newPartIds, (Ids{1002}));

    Open(1002);
    EXPECT_EQ(NewLevel()->itemId, 1002);
    EXPECT_EQ(NewLevel()->esRewardGrids.size(), 1u);
    EXPECT_TRUE(ButtonIds().empty()) << "taken once the window shows";
    EXPECT_EQ(Reward().newPartIds, (Ids{1002})) << "until the reward is claimed";
}

} // namespace
