// The side-bar boosts' model on the game's fake clocks: gates, takes, cool-downs, daily uses,
// free takes, the hidden world, saving mid-take, the auto tap and the income it doubles.
#include "SideBarFixture.h"

#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/PackHelper.h"
#include "platform/Log.h"
#include "world/IdleTapComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

using namespace Quarvel;
using namespace SideBarTest;
using S = SideBarAdSystem;
using Type = ESideBarAdType;

namespace {

// Follows the boost entries through their states. Opening the gate starts a 5 s cool-down, a claim
// starts a take or lengthens the running one, and the end of a take starts the row's own cool-down
// unless the day's uses are gone. Fresh replaces the scene's boosts with the given rows and Entry
// looks one up, so a reference to an entry must be fetched again after Fresh or Restart. Events
// are gathered in Trace and counted by their text; tests clear it to look at one stretch of time.
class SideBarAdTest : public SideBarFixture {
public:
    World& TheWorld() { return *WorldComponentSystem::GetCurrent(Current()); }
    IdleTapComponent& Tap() { return *WorldComponentSystem::GetTap(*WorldComponentSystem::Of(Current())); }
};

TEST_F(SideBarAdTest, OneEntryGoesLockedCoolingReadyRunningCoolingReadyThenUsedUpUntilMidnight) {
    // The row allows two takes a day, one of them free over the entry's life. A free take lasts 60
    // s and a paid one 300 s, with a cool-down of 120 s between them.
    Fresh({Row(Type::DoubleIncome, 2, 1, 60, 120, 300)});
    SideBarAd& e = Entry(Type::DoubleIncome);
    // Time for a take stands still while the world is hidden, so the waits below need it shown.
    ASSERT_TRUE(TheWorld().isShow);
    S::Activate(e, 2); // below the gate's 3
    EXPECT_FALSE(S::IsActive(e));
    EXPECT_FALSE(S::HasReappear(e));

    S::Activate(e, 3);
    EXPECT_TRUE(S::IsActive(e));
    EXPECT_TRUE(S::HasReappear(e)) << "cooling right after the gate opened";
    Seconds(4.9);
    EXPECT_TRUE(S::HasReappear(e));
    Seconds(0.2);
    EXPECT_FALSE(S::HasReappear(e)) << "ready 5 s later";
    EXPECT_EQ(Trace(), (std::vector<std::string>{"reappear 1"}));

    S::ClaimAdReward(e); // the free take
    EXPECT_TRUE(S::HasAction(e));
    EXPECT_EQ(Rest(e), 60000);
    EXPECT_EQ(Count("start 1"), 1);
    Seconds(59.5);
    EXPECT_TRUE(S::HasAction(e));
    Seconds(1);
    EXPECT_FALSE(S::HasAction(e));
    EXPECT_EQ(e.freeTimeCount, 1);
    EXPECT_TRUE(S::HasReappear(e)) << "cooling after the take";
    EXPECT_EQ(Count("stop 1"), 1);
    EXPECT_EQ(Count("free stop 1"), 1);
    // Half a second of the cool-down has already passed, so this reaches about 119.5 s and the
    // next step about 121 s, on either side of 120 s.
    Seconds(119);
    EXPECT_TRUE(S::HasReappear(e));
    Seconds(1.5);
    EXPECT_FALSE(S::HasReappear(e));
    EXPECT_EQ(Count("reappear 1"), 2);

    S::ClaimAdReward(e); // the day's last take, paid
    // The single free take is spent, so this one gets the paid length.
    EXPECT_EQ(Rest(e), 300000);
    Seconds(300.5);
    EXPECT_FALSE(S::HasAction(e));
    EXPECT_FALSE(S::HasUsesLeft(e));
    EXPECT_FALSE(S::HasReappear(e)) << "no cool-down once the day's takes are used";
    EXPECT_EQ(Count("stop 1"), 2);
    EXPECT_EQ(Count("free stop 1"), 1);

    Midnight();
    EXPECT_TRUE(S::HasUsesLeft(e));
    EXPECT_EQ(e.dailyTimes->times, 0);
    EXPECT_EQ(Count("reset 1"), 1);
    EXPECT_EQ(e.freeTimeCount, 1) << "midnight leaves the free count";
}

TEST_F(SideBarAdTest, FreeTakesCountOverTheWholeHistory) {
    struct Case {
        int32_t freeTime;
        std::vector<int64_t> lengths; // ms of the first three takes
    };
    // With no free takes, the first three last 300 s. With two, the third is the first paid one.
    const Case cases[] = {{0, {300000, 300000, 300000}}, {2, {60000, 60000, 300000}}};
    for (const Case& c : cases) {
        Fresh({Row(Type::DoubleIncome, 5, c.freeTime, 60, 10, 300)});
        SideBarAd& e = Entry(Type::DoubleIncome);
        Unlock(e);
        for (size_t take = 0; take < c.lengths.size(); ++take) {
            S::ClaimAdReward(e);
            EXPECT_EQ(Rest(e), c.lengths[take]) << "FreeTime " << c.freeTime << ", take " << take + 1;
            Seconds(static_cast<double>(c.lengths[take]) / 1000 + 0.5);
            ASSERT_FALSE(S::HasAction(e));
            Seconds(10.5);
            // By the second take the free ones are spent in both cases, so the count already
            // stands at its final value; the later midnights must not change it.
            if (take == 1) {
                EXPECT_EQ(e.freeTimeCount, c.freeTime);
            }
            // A midnight after each take puts the next on a new day, so the free takes can only
            // run out if they are counted across days.
            Midnight();
        }
        EXPECT_EQ(e.freeTimeCount, c.freeTime) << "never reset at midnight";
        EXPECT_EQ(Count("free stop 1"), c.freeTime);
    }
}

TEST_F(SideBarAdTest, AClaimDuringATakeLengthensItAndTheDaysLastTakeEndsWithoutACoolDown) {
    Fresh({Row(Type::DoubleIncome, 3, 0, 60, 10, 20)});
    SideBarAd& e = Entry(Type::DoubleIncome);
    Unlock(e);
    S::ClaimAdReward(e);
    Seconds(5);
    const int64_t before = Rest(e);
    Trace().clear();
    S::ClaimAdReward(e);
    // About 15 s were left and the paid 20 s are added, making 35 s. Progress divides by the paid
    // length, so it is near 1.75 and passes 1.
    EXPECT_EQ(Rest(e), before + 20000);
    EXPECT_TRUE(S::HasReappear(e)) << "the cool-down starts";
    EXPECT_TRUE(Trace().empty()) << "no start event";
    EXPECT_GT(S::GetProgress(e), 1.0f) << "longer than a paid take";

    Seconds(static_cast<double>(before + 20000) / 1000 + 0.5);
    EXPECT_FALSE(S::HasAction(e));
    EXPECT_TRUE(S::HasUsesLeft(e));
    // The end of the take starts a cool-down of its own, 10 s long, which has to pass before the
    // third claim.
    Seconds(10.5);
    ASSERT_FALSE(S::HasReappear(e));
    Trace().clear();
    S::ClaimAdReward(e); // the third
    // A use is counted when it is claimed, so none is left while the third take is still running.
    EXPECT_FALSE(S::HasUsesLeft(e));
    Seconds(10);
    EXPECT_TRUE(S::HasAction(e)) << "the last take runs to its end";
    EXPECT_NEAR(S::GetProgress(e), 0.5f, 0.05f);
    Seconds(10.5);
    EXPECT_FALSE(S::HasAction(e));
    EXPECT_FALSE(S::HasReappear(e));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"start 1", "stop 1"}));
}

TEST_F(SideBarAdTest, AHiddenWorldHoldsTheTimeLeftAndTheTaps) {
    Fresh({Row(Type::AutoTap, 5, 0, 60, 10, 30)});
    SideBarAd& e = Entry(Type::AutoTap);
    // The tap feature is switched on by hand, since the taps counted below need it.
    Tap().GetComponent<WrapFeatureComponent>()->active = true;
    Unlock(e);
    S::ClaimAdReward(e);
    Seconds(2);
    const int64_t left = Rest(e);
    EXPECT_LT(left, 30000);
    WorldSystem::Hide(TheWorld());
    Trace().clear();
    Seconds(5);
    EXPECT_EQ(Rest(e), left);
    EXPECT_EQ(Count("tap"), 0);
    WorldSystem::Show(TheWorld());
    Seconds(2);
    EXPECT_LT(Rest(e), left);
    // Two seconds hold at most 20 tenths. The timer restarts from zero after a tap and drops what
    // was over, so slightly fewer are allowed.
    EXPECT_GE(Count("tap"), 18) << "about ten taps a second";
    EXPECT_LE(Count("tap"), 20);
    EXPECT_EQ(Count("tap anim"), 0);
}

TEST_F(SideBarAdTest, ATakeSavedMidWayRunsOnAfterARestartAndACoolingEntryStartsAFullCoolDown) {
    // The shipped rows: double income free for 60 s, a cool-down of 120 s.
    SideBarAd* doubleIncome = &Entry(Type::DoubleIncome);
    S::Activate(*doubleIncome, 10);
    Seconds(5.1);
    S::ClaimAdReward(*doubleIncome);
    S::Activate(Entry(Type::AutoTap), 10); // still in its 5 s when saved
    Seconds(2);
    Seconds(10);
    const int64_t left = Rest(*doubleIncome);
    ASSERT_GT(left, 40000);
    ASSERT_LT(left, 60000);

    ASSERT_TRUE(Restart());
    // The restart builds new entries, so the pointer has to be fetched again before it is used.
    doubleIncome = &Entry(Type::DoubleIncome);
    SideBarAd& autoTap = Entry(Type::AutoTap);
    EXPECT_TRUE(S::HasAction(*doubleIncome));
    EXPECT_NEAR(static_cast<double>(Rest(*doubleIncome)), static_cast<double>(left), 2000.0) << "closed time does not count";
    EXPECT_EQ(doubleIncome->dailyTimes->times, 1);
    EXPECT_EQ(doubleIncome->adRewardEvent, "side_bar_double_income_reward");
    EXPECT_TRUE(S::IsActive(autoTap));
    EXPECT_TRUE(S::HasReappear(autoTap)) << "a full cool-down after the start";
    // 118 s and then 3 s more enclose the shipped 120 s cool-down.
    Seconds(118);
    EXPECT_TRUE(S::HasReappear(autoTap));
    Seconds(3);
    EXPECT_FALSE(S::HasReappear(autoTap));
}

TEST_F(SideBarAdTest, TheAutoTapTapsOnceATenthOfASecondAndStartsAgainFromZero) {
    Fresh({Row(Type::AutoTap, 5, 0, 60, 10, 30)});
    SideBarAd& e = Entry(Type::AutoTap);
    Tap().GetComponent<WrapFeatureComponent>()->active = true;
    Unlock(e);
    S::ClaimAdReward(e);
    Trace().clear();
    const float frame = 1.0f / 60;
    int due = 0;
    // Adds up the same float steps as Update does, so rounding decides the due frame alike in both
    // and the test need not assume six or seven frames.
    for (float sum = 0; sum < SideBarAd::_time; sum += frame) ++due;
    // Frames run since the claim may have left a part sum, which would bring the tap forward.
    e._timer = 0;
    for (int i = 1; i < due; ++i) S::Update(e, frame);
    EXPECT_EQ(Count("tap"), 0);
    S::Update(e, frame);
    EXPECT_EQ(Count("tap"), 1) << "on the frame the sum reaches 0.1 s";
    EXPECT_EQ(e._timer, 0.0f);
    // 0.35 s would hold three tenths, yet it gives one tap and the rest is dropped, so a stall is
    // not followed by a burst of taps.
    S::Update(e, 0.35f);
    EXPECT_EQ(Count("tap"), 2) << "a long frame taps once";
    EXPECT_EQ(e._timer, 0.0f);
    // A double-income entry never taps.
    Fresh({Row(Type::DoubleIncome, 5, 0, 60, 10, 30)});
    SideBarAd& other = Entry(Type::DoubleIncome);
    Unlock(other);
    S::ClaimAdReward(other);
    Trace().clear();
    S::Update(other, 0.2f);
    EXPECT_EQ(Count("tap"), 0);
}

TEST_F(SideBarAdTest, TheIncomeIsMultipliedDuringTheTakeAndTheProgressHasNoZeroDivisor) {
    // A free take of 600 s against a paid one of 300 s makes the progress 2 at the start, and the
    // last argument triples the income.
    Fresh({Row(Type::DoubleIncome, 5, 1, 600, 10, 300, 3.0f)});
    SideBarAd& e = Entry(Type::DoubleIncome);
    Unlock(e);
    const double normal = NumericHelper::GetInCome(Current());
    ASSERT_GT(normal, 0);
    EXPECT_EQ(S::GetValue(e), 0.0f);
    S::ClaimAdReward(e);
    EXPECT_DOUBLE_EQ(NumericHelper::GetInCome(Current()), normal * 3);
    EXPECT_FLOAT_EQ(S::GetProgress(e), 2.0f) << "a free take longer than a paid one";
    S::FinishFreeAction(e);
    EXPECT_DOUBLE_EQ(NumericHelper::GetInCome(Current()), normal);
    EXPECT_EQ(S::GetProgress(e), 0.0f);

    // A paid length of 0 would be the divisor of the progress, so the running free take must
    // report 0 instead.
    Fresh({Row(Type::DoubleIncome, 5, 1, 60, 10, 0)});
    SideBarAd& zero = Entry(Type::DoubleIncome);
    Unlock(zero);
    S::ClaimAdReward(zero);
    ASSERT_TRUE(S::HasAction(zero));
    EXPECT_EQ(S::GetProgress(zero), 0.0f);
}

TEST_F(SideBarAdTest, RowsOfAnotherKindOrASecondOfOneKindAreSkippedAndTheRestMade) {
    // The capture starts before the rows are loaded, because the errors are logged during the
    // load.
    Platform::LogCapture log;
    DocSideBarAd merge = Row(Type::AutoMerge, 5, 0, 60, 10, 30);
    DocSideBarAd second = Row(Type::DoubleIncome, 5, 0, 60, 10, 30);
    second.Id = 4; // a second double income under a key of its own
    SideBarAdComponent& boosts = Fresh({merge, Row(Type::DoubleIncome, 5, 0, 60, 10, 30), second, Row(Type::AutoTap, 5, 0, 60, 10, 30)});
    // Four rows give two entries: auto merge has no boost here, and the second double income is
    // dropped although its key is its own.
    EXPECT_EQ(boosts.childDict.size(), 2u);
    EXPECT_EQ(Entry(Type::AutoTap).adRewardEvent, "side_bar_auto_tap_reward");
    EXPECT_EQ(Entry(Type::DoubleIncome).adRewardEvent, "side_bar_double_income_reward");
    // Entries made first and rejected afterwards would still hang under the component as children,
    // which the dictionary's size would not show.
    EXPECT_EQ(boosts.ChildrenOrNull()->Count(), 2u) << "no entry made for a skipped row";
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 2);
    // An entry of a kind without a boost in a loaded set is skipped too.
    SideBarAd* stray = boosts.AddChild<SideBarAd>(static_cast<int32_t>(Type::AutoMerge));
    EXPECT_FALSE(SideBarAdComponentSystem::Adopt(boosts, *stray));
    // An entry of a kind already held is refused too, even when it is the held one itself.
    EXPECT_FALSE(SideBarAdComponentSystem::Adopt(boosts, Entry(Type::AutoTap)));
}

TEST_F(SideBarAdTest, TheGatesWaitFindsItsEntryAgainAndADisposedOneDoesNothing) {
    Fresh({Row(Type::DoubleIncome, 5, 1, 60, 10, 30)});
    S::Activate(Entry(Type::DoubleIncome), 100);
    Seconds(1);
    // The scene's boosts replaced during the wait: the old entry is gone.
    Fresh({Row(Type::DoubleIncome, 5, 1, 60, 10, 30)});
    // Passes the end of the old entry's 5 s wait. The new entry was never activated, so an event
    // here could only come from the old one.
    Seconds(5);
    EXPECT_EQ(Count("reappear 1"), 0) << "no event from the disposed entry";
}

TEST_F(SideBarAdTest, TheBoostsSavedMidTakeReadBackByteForByte) {
    SideBarAd& running = Entry(Type::DoubleIncome);
    S::Activate(running, 100);
    Seconds(5.1);
    S::ClaimAdReward(running);
    Seconds(3);
    const std::vector<uint8_t> bytes = PackHelper::Serialize(Boosts());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 3) << "three members";
    Ref<SideBarAdComponent> back = PackHelper::Deserialize<SideBarAdComponent>(bytes);
    ASSERT_TRUE(back);
    // Comparing the bytes of a second save covers the packed values together, without naming them
    // one by one.
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);
    // What a load makes of it is the restart test above.
}

} // namespace
