/*
 * Tests widgets that change over time or load something: the progress bar's glide, reward cells
 * with icons and pooled objects, and the rolling stat number. Time advances only through
 * RunFrames, so the tests can stop a movement halfway and check values from simple arithmetic.
 * Reward cells are built by a task that loads the icon before it writes the amount, and a failed
 * load leaves the earlier contents alone. The last tests check that the listed widgets have
 * templates and that a nested widget is disposed with its parent.
 */
#include "../WidgetFixture.h"

#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "platform/Asset.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/widget/ESProgress.h"
#include "ui/widget/ESProgressBar.h"
#include "ui/widget/ESRewardGrid.h"
#include "ui/widget/ESStats.h"
#include "ui/widget/RewardGridFactory.h"
#include "ui/window/UITemplateValidator.h"

#include <set>

using namespace Quarvel;
using namespace uitest;

namespace {

class ProgressBarTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        bar = Make<ESProgressBar>();
        ASSERT_NE(bar, nullptr);
    }
    // Reads the fill of the image itself, so the tests see what is drawn and not the target of a
    // running glide.
    float Fill() { return ESProgressBarSystem::View(*bar)->E_ProgressImage()->FillAmount(); }
    ESProgressBar* bar = nullptr;
};

// 1/60 s frames: 15 frames are the 0.25 s of a glide.
TEST_F(ProgressBarTest, HigherTargetGlidesLinearlyAndCallsBackAtTheEnd) {
    ESProgressBarSystem::SetFillAmount(*bar, 0.2f);
    int called = 0;
    ESProgressBarSystem::SetFillAmountAnim(*bar, 0.8f, [&] { ++called; });
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    game.RunFrames(6); // 0.1 s: linear gives 0.44, out-quad would give 0.58
    EXPECT_NEAR(Fill(), 0.44f, 0.05f);
    EXPECT_EQ(called, 0);
    // Thirteen frames are about 0.217 s, where a linear glide stands near 0.72: close to the end,
    // but neither there nor reported as done.
    game.RunFrames(7);
    EXPECT_LT(Fill(), 0.8f);
    EXPECT_EQ(called, 0);
    // Seventeen frames in all, two more than the glide needs, so the value must have stopped
    // exactly at the target.
    game.RunFrames(4);
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
    EXPECT_EQ(called, 1);
    // A finished glide must not report its end again.
    game.RunFrames(10);
    EXPECT_EQ(called, 1);
}

TEST_F(ProgressBarTest, EqualOrLowerTargetIsSetAndCalledBackAtOnce) {
    // Each pass starts at 0.3, so the targets cover an equal value and a drop to zero.
    for (float target : {0.3f, 0.3f, 0.0f}) {
        SCOPED_TRACE(target);
        ESProgressBarSystem::SetFillAmount(*bar, 0.3f);
        int called = 0;
        ESProgressBarSystem::SetFillAmountAnim(*bar, target, [&] { ++called; });
        EXPECT_FLOAT_EQ(Fill(), target);
        EXPECT_EQ(called, 1);
        // Longer than a whole glide, so one started by mistake would move the bar or call back a
        // second time.
        game.RunFrames(20);
        EXPECT_FLOAT_EQ(Fill(), target);
        EXPECT_EQ(called, 1);
    }
    // Without a callback, both ways.
    ESProgressBarSystem::SetFillAmount(*bar, 0.5f);
    ESProgressBarSystem::SetFillAmountAnim(*bar, 0.1f);
    EXPECT_FLOAT_EQ(Fill(), 0.1f);
    ESProgressBarSystem::SetFillAmountAnim(*bar, 0.9f);
    game.RunFrames(20);
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
}

TEST_F(ProgressBarTest, SecondCallMidGlideGoesOnFromWhereTheBarStood) {
    ESProgressBarSystem::SetFillAmount(*bar, 0.0f);
    int first = 0, second = 0;
    ESProgressBarSystem::SetFillAmountAnim(*bar, 1.0f, [&] { ++first; });
    // Six of 15 frames bring the bar to about 0.4; the bounds leave room for a frame more or less.
    game.RunFrames(6);
    const float stood = Fill();
    ASSERT_GT(stood, 0.2f);
    ASSERT_LT(stood, 0.6f);
    ESProgressBarSystem::SetFillAmountAnim(*bar, 0.9f, [&] { ++second; });
    EXPECT_FLOAT_EQ(Fill(), stood);
    game.RunFrames(6); // 0.1 s of a fresh 0.25 s glide from where it stood
    // From 0.4 this comes to 0.4 + 0.5 * 0.4 = 0.6. The new glide gets its full duration and does
    // not inherit the time left from the old one.
    EXPECT_NEAR(Fill(), stood + (0.9f - stood) * 0.4f, 0.05f);
    game.RunFrames(11);
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
    EXPECT_EQ(first, 0); // the stopped glide never calls back
    EXPECT_EQ(second, 1);

    // A lower target mid-glide jumps and the old glide does not go on.
    ESProgressBarSystem::SetFillAmountAnim(*bar, 1.0f, [&] { ++first; });
    // The glide from 0.9 to 1.0 is a third of the way here, near 0.93, so the next target of 0.5
    // is a lower one.
    game.RunFrames(5);
    ESProgressBarSystem::SetFillAmountAnim(*bar, 0.5f, [&] { ++second; });
    // Enough frames for the old glide to have reached 1.0 if it were still running.
    game.RunFrames(20);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

class RewardGridTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* ui = Client()->GetComponent<UIComponent>();
        parent = UIComponentSystem::GetTargetRoot(*ui, UIWindowType::Normal);
        ASSERT_NE(parent, nullptr);
    }
    static DocReward Reward(std::string image, int32_t count) {
        DocReward reward;
        reward.Image = std::move(image);
        reward.Count = count;
        return reward;
    }
    // Starts the build and hands back the task unread, so that a test can look at its status
    // before GetResult throws a stored failure.
    KivTask<> Build(ESRewardGrid* cell, DocReward reward) {
        return RewardGridFactory::NewRewardGrid(Ref<ESRewardGrid>(cell), RewardGridFactory::Key, parent, std::move(reward));
    }
    static ESTextWithShadow* Amount(ESRewardGrid* cell) { return ESRewardGridSystem::View(*cell)->ESTextWithShadow(); }
    // The node that carries the cell on screen; the pool hands it from one cell to the next.
    static Platform::Node* Object(ESRewardGrid* cell) { return ESRewardGridSystem::View(*cell)->uiTransform.Get(); }
    Platform::Node* parent = nullptr;
};

TEST_F(RewardGridTest, AmountIsWrittenOnlyAfterTheIconLoaded) {
    ESRewardGrid* cell = Client()->AddChild<ESRewardGrid>();
    KivTask<> built = Build(cell, Reward("Icon/Reward/Gem", 1234));
    ASSERT_TRUE(built.IsCompleted());
    // Throws if the build failed, so the checks below do not run on a cell that is half built.
    built.GetResult();
    auto* view = ESRewardGridSystem::View(*cell);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Object(cell)->ActiveSelf());
    EXPECT_EQ(Object(cell)->Parent(), parent);
    ASSERT_TRUE(view->E_RewardIconImage()->sprite);
    // The reward names its icon by a short key, and the loaded sprite's path has the folder
    // "ui/sprites/" before it.
    EXPECT_EQ(view->E_RewardIconImage()->sprite->Path(), "ui/sprites/Icon/Reward/Gem");
    EXPECT_EQ(cell->iconPath, "Icon/Reward/Gem");
    EXPECT_EQ(Text(Amount(cell)), "1.23K");

    // An icon that does not load faults the refresh: the amount and the icon path stay.
    for (const char* image : {"Icon/Reward/NoSuchIcon", "NotAKey/Anywhere"}) {
        SCOPED_TRACE(image);
        // The count of 99 must never appear: the icon is loaded first, and the failure leaves
        // before the text is written.
        KivTask<> failed = ESRewardGridSystem::Refresh(Ref<ESRewardGrid>(cell), Reward(image, 99));
        ASSERT_TRUE(failed.IsCompleted());
        // The failure is kept in the task and surfaces when the result is read, so a caller that
        // never reads it would not receive the exception.
        EXPECT_EQ(failed.Status(), AwaiterStatus::Faulted);
        EXPECT_THROW(failed.GetResult(), std::exception);
        EXPECT_EQ(Text(Amount(cell)), "1.23K");
        EXPECT_EQ(cell->iconPath, "Icon/Reward/Gem");
    }
}

TEST_F(RewardGridTest, FailedIconOnANewCellLeavesTheAmountUnwritten) {
    ESRewardGrid* cell = Client()->AddChild<ESRewardGrid>();
    KivTask<> built = Build(cell, Reward("Icon/Reward/NoSuchIcon", 5));
    ASSERT_TRUE(built.IsCompleted());
    EXPECT_EQ(built.Status(), AwaiterStatus::Faulted);
    EXPECT_THROW(built.GetResult(), std::exception);
    EXPECT_EQ(Text(Amount(cell)), "0"); // the template's text
    EXPECT_EQ(cell->iconPath, "");
}

TEST_F(RewardGridTest, RebuiltCellReusesThePooledObject) {
    ESRewardGrid* first = Client()->AddChild<ESRewardGrid>();
    Build(first, Reward("Icon/Reward/Money", 10)).GetResult();
    // A handle to the node is taken now, because the cell's view cannot be asked for it once the
    // cell is disposed.
    Platform::Handle<Platform::Node> object(Object(first));
    ESTextWithShadow* oldAmount = Amount(first);
    first->Dispose();
    ASSERT_TRUE(object);
    // Disposing the cell returns its node to the pool, hidden and marked, while the node itself
    // lives on.
    EXPECT_TRUE(object->GetComponent<BehaviourPoolObject>()->IsPooled);
    EXPECT_FALSE(object->ActiveSelf());
    // The child widgets are not pooled along with the node; the next cell makes its own.
    EXPECT_TRUE(oldAmount->IsDisposed());

    ESRewardGrid* second = Client()->AddChild<ESRewardGrid>();
    Build(second, Reward("Icon/Reward/Petrol", 2500000)).GetResult();
    // The second cell gets the very same node, now active again and no longer marked as pooled.
    EXPECT_EQ(Object(second), object.Get());
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_FALSE(object->GetComponent<BehaviourPoolObject>()->IsPooled);
    // The shortened amount drops its trailing zero: 2500000 is 2.5M, not 2.50M. It also shows that
    // nothing of the first reward's 10 is left.
    EXPECT_EQ(Text(Amount(second)), "2.5M");
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

class StatsTest : public WidgetTest {
protected:
    // Null when the player's unit does not exist yet, which the test turns into a failed
    // assertion.
    GarageSpotComponent* Spots() {
        Unit* unit = UnitHelper::GetMyUnit(*Client());
        return unit != nullptr ? unit->GetComponent<GarageSpotComponent>() : nullptr;
    }
    std::string Number(ESStats* stats) { return ESStatsSystem::View(*stats)->E_StatsNumText()->Text(); }
};

TEST_F(StatsTest, ShowsZeroWithoutAnUnlockedSpotElseRollsItsValue) {
    ESStats* stats = Make<ESStats>();
    ASSERT_NE(stats, nullptr);
    GarageSpotComponent* spots = Spots();
    ASSERT_NE(spots, nullptr);
    ASSERT_FALSE(spots->unlockDict.empty()); // the first spot comes unlocked
    // The value is set directly and the label is given a marker, so a refresh that never happens
    // can be told from one that writes a number.
    stats->value = 7;
    ESStatsSystem::View(*stats)->E_StatsNumText()->SetText("stale");

    // A type of 0 keeps nothing and refreshes nothing.
    EXPECT_TRUE(ESStatsSystem::ShowWindowAsync(*stats, 0, nullptr).IsCompleted());
    EXPECT_EQ(stats->type, 0);
    EXPECT_EQ(Number(stats), "stale");

    EXPECT_TRUE(ESStatsSystem::ShowWindowAsync(*stats, 3, nullptr).IsCompleted());
    EXPECT_EQ(stats->type, 3);
    // The roll takes 90 frames at 1/60 s; five more make sure that its last step has been written.
    game.RunFrames(95); // the roll's 1.5 s
    EXPECT_EQ(Number(stats), "7");

    // A copy is kept so that the unlocked spots can be put back at the end.
    auto unlocked = spots->unlockDict;
    spots->unlockDict.clear();
    // The zero is written at once, without a roll, so no frames are run before the check. The
    // stored value is still 7 and must not be shown.
    ESStatsSystem::RefreshValue(*stats);
    EXPECT_EQ(Number(stats), "0");
    spots->unlockDict = unlocked;
}

TEST_F(WidgetTest, EveryWidgetOfTheLibraryHasAValidatedTemplate) {
    std::set<std::string> registered;
    // Views without a widget class are skipped, because they have no name to look up.
    for (const UIViewAttribute* view : UITemplateValidator::Views())
        if (view->WidgetClass != nullptr) registered.insert(view->WidgetClass->Name);
    // A name missing from the registered views gives a count of 0, and the message then tells
    // which widget it was.
    for (const char* widget : {"ESBottomTab", "ESCloseBtn", "ESTabsToggle", "ESSelectBtn", "ESSwitchBtn", "ESProgressBar",
                               "ESRewardGrid", "ESTimeText", "ESProgress", "ESProgressMainRewardWanted", "ESStats",
                               "ESHasUnlock", "ESStandings", "ESEnemyDesc"})
        EXPECT_EQ(registered.count(widget), 1u) << widget;
}

TEST_F(WidgetTest, ProgressDisposesItsEnemyDescWithItsView) {
    ESProgress* progress = Make<ESProgress>();
    ASSERT_NE(progress, nullptr);
    ESEnemyDesc* enemies = ESProgressSystem::View(*progress)->ESEnemyDesc();
    ASSERT_NE(enemies, nullptr);
    // Reaching the third icon shows that the nested widget was bound to its part of the template.
    EXPECT_NE(enemies->GetComponent<ESEnemyDescViewComponent>()->E_EnemyIcon3Image(), nullptr);
    ESProgressSystem::SetFillAmount(*progress, 0.5f);
    EXPECT_FLOAT_EQ(ESProgressSystem::View(*progress)->E_ProgressImage()->FillAmount(), 0.5f);
    // Only the outer widget is disposed here; the nested one has to follow through the view that
    // owns it.
    progress->Dispose();
    EXPECT_TRUE(enemies->IsDisposed());
}

} // namespace
