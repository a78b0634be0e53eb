// The daily and weekly cycle on the fake clock: the timer at midnight, a restart across midnight,
// Mondays, a resume from the background and the saved record.
#include "../TimerBlocksFixture.h"
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "core/AEvent.h"
#include "core/EntityEventSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace DailyCycleRecord {

struct Record {
    std::vector<int64_t> daily;  // wall-clock times of the daily events
    std::vector<int64_t> weekly; // and of the weekly ones
};
// One record for the whole program, since the event handlers have no link to the fixture. It
// outlives a test, so the fixture empties it before and after each one.
inline Record& Recorded() {
    static Record record;
    return record;
}

class DailyRecord final : public Quarvel::AEvent<Quarvel::DailyMidnightCycleEvent> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene&, Quarvel::DailyMidnightCycleEvent) override {
        // Reads the fake clock, which lets the tests compare with exact times such as
        // MondayMidnight.
        Recorded().daily.push_back(Quarvel::TimeHelper::ClientNow());
        co_return;
    }
};
class WeeklyRecord final : public Quarvel::AEvent<Quarvel::WeeklyCycleEvent> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene&, Quarvel::WeeklyCycleEvent) override {
        // Always right after a daily event.
        Recorded().weekly.push_back(Recorded().daily.empty() ? -1 : Recorded().daily.back());
        co_return;
    }
};

} // namespace DailyCycleRecord

using namespace Quarvel;
using namespace TimeBlocksTest;
using DailyCycleRecord::Recorded;

namespace {

using S = DailyMidnightCycleComponentSystem;
// The midnight at which the named day begins: Sunday 23:59 is MondayMidnight - Minute, not
// SundayMidnight + 23:59 of another week.
constexpr int64_t SundayMidnight = MondayMidnight - Day;
constexpr int64_t TuesdayMidnight = MondayMidnight + Day;
constexpr int64_t WednesdayMidnight = MondayMidnight + 2 * Day;

class DailyCycleTest : public TimeBlocksFixture {
protected:
    void SetUp() override {
        TimeBlocksFixture::SetUp();
        Recorded() = {};
    }
    void TearDown() override {
        Recorded() = {};
        TimeBlocksFixture::TearDown();
    }
    // Without these registrations the events would be published but never reach the record.
    void RegisterTestTypes(TypeRegistry& r) override {
        r.Event<DailyCycleRecord::DailyRecord>();
        r.Event<DailyCycleRecord::WeeklyRecord>();
    }

    // Moves the wall clock to `utc` as a new run of the game would see it.
    void StartAt(int64_t utc, int64_t localOffset = 0) {
        Platform::Clock::SetFake(utc);
        Platform::Clock::SetLocalOffset(localOffset);
        // A frame of zero length takes over the new clock reading without moving any timer
        // forward.
        Frames(1, 0.0);
    }
    // A fresh save: the root scene gets its holder, then the start-up check runs.
    DailyMidnightCycleComponent& FreshSave() {
        // Adding the holder is enough for S::Current() to find a cycle; the check that follows
        // sets the next midnight and arms the timer.
        Scene().AddComponent<TimeCycleComponent>();
        DailyMidnightCycleComponent* cycle = S::Current();
        EXPECT_NE(cycle, nullptr);
        S::CheckExpired(*cycle);
        return *cycle;
    }
    // Quits (saving the holder), stays closed until `utc`, starts again and runs the start-up check.
    DailyMidnightCycleComponent& RestartAt(int64_t utc) {
        // The order matters: the bytes are taken while the holder lives, and it is disposed before
        // the clock moves, so its old timer cannot fire in the frame that StartAt() runs.
        Bytes bytes = PackHelper::Serialize(*TimeCycleComponent::Instance);
        TimeCycleComponent::Instance->Dispose();
        EXPECT_EQ(TimeCycleComponent::Instance, nullptr);
        StartAt(utc);
        Ref<TimeCycleComponent> back = PackHelper::Deserialize<TimeCycleComponent>(bytes);
        Scene().AddComponent(*back);
        EXPECT_EQ(TimeCycleComponent::Instance, back.get());
        DailyMidnightCycleComponent* cycle = S::Current();
        EXPECT_NE(cycle, nullptr);
        // Events from earlier in the test are allowed, as they lie before `utc`. One raised by
        // loading would carry `utc` itself and fail here.
        EXPECT_TRUE(Recorded().daily.empty() || Recorded().daily.back() < utc) << "loading alone raises nothing";
        // A running timer does not survive the load; the start-up check has to arm it again.
        EXPECT_FALSE(WrapRepeatedTimerSystem::HasTimer(*cycle->wrapRepeatedTimer));
        S::CheckExpired(*cycle);
        return *cycle;
    }
    void Publish(AppPauseEvent e) { EntityEventSystem::Instance()->Publish(Scene(), e); }
    void Publish(AppFocusEvent e) { EntityEventSystem::Instance()->Publish(Scene(), e); }
};

TEST_F(DailyCycleTest, AFreshSaveAtOneMinuteToMidnightRaisesTheDayOneMinuteLaterAndThenDaily) {
    StartAt(MondayMidnight - Minute); // Sunday 23:59
    DailyMidnightCycleComponent& cycle = FreshSave();
    EXPECT_EQ(cycle.expiredTimestamp, MondayMidnight);
    EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*cycle.wrapRepeatedTimer));
    Seconds(59);
    EXPECT_TRUE(Recorded().daily.empty());
    Seconds(1);
    EXPECT_EQ(Recorded().daily, std::vector<int64_t>{MondayMidnight});
    EXPECT_EQ(Recorded().weekly, std::vector<int64_t>{MondayMidnight}) << "Monday";
    EXPECT_EQ(cycle.expiredTimestamp, TuesdayMidnight);

    // From Monday 00:00, 1439 frames of a minute reach 23:59, and the single frame after them
    // reaches Tuesday's midnight.
    Frames(24 * 60 - 1, 60.0);
    EXPECT_EQ(Recorded().daily.size(), 1u);
    Frames(1, 60.0);
    EXPECT_EQ(Recorded().daily, (std::vector<int64_t>{MondayMidnight, TuesdayMidnight}));
    EXPECT_EQ(Recorded().weekly.size(), 1u) << "not on a Tuesday";
    EXPECT_EQ(cycle.expiredTimestamp, WednesdayMidnight);
}

TEST_F(DailyCycleTest, MidnightIsTheDevicesLocalMidnight) {
    constexpr int64_t offset = 3 * Hour; // local = UTC + 3 h
    // The UTC clock reads Sunday 20:59 while the device shows 23:59. The saved midnight is in
    // local time, so it equals MondayMidnight although the real moment lies three hours earlier in
    // UTC.
    StartAt(MondayMidnight - offset - Minute, offset);
    DailyMidnightCycleComponent& cycle = FreshSave();
    EXPECT_EQ(cycle.expiredTimestamp, MondayMidnight) << "a local reading";
    Seconds(60);
    EXPECT_EQ(Recorded().daily.size(), 1u);
    EXPECT_EQ(Recorded().weekly.size(), 1u);
}

TEST_F(DailyCycleTest, ARestartAcrossMidnightRaisesTheDayOnceAtTheStartUpCheck) {
    StartAt(MondayMidnight - 2 * Hour);
    FreshSave();
    Seconds(10);
    DailyMidnightCycleComponent& cycle = RestartAt(MondayMidnight + Hour);
    // The event carries the time of the start, 01:00, and not the midnight that was missed.
    EXPECT_EQ(Recorded().daily, std::vector<int64_t>{MondayMidnight + Hour});
    EXPECT_EQ(Recorded().weekly.size(), 1u) << "the start is on a Monday";
    EXPECT_EQ(cycle.expiredTimestamp, TuesdayMidnight);
    EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*cycle.wrapRepeatedTimer));
    // From 01:00, 23 frames of an hour end exactly at the next midnight.
    Frames(23, 3600.0);
    EXPECT_EQ(Recorded().daily.size(), 2u);
    EXPECT_EQ(Recorded().daily.back(), TuesdayMidnight);
}

TEST_F(DailyCycleTest, ARestartOnTheSameDayRaisesNothing) {
    StartAt(TuesdayMidnight + 10 * Hour);
    FreshSave();
    // Closed from 10:00 to 12:00 on Tuesday. The saved midnight, Wednesday's, is still ahead, so
    // the check just arms the timer for the remaining 12 hours.
    DailyMidnightCycleComponent& cycle = RestartAt(TuesdayMidnight + 12 * Hour);
    EXPECT_TRUE(Recorded().daily.empty());
    EXPECT_EQ(cycle.expiredTimestamp, WednesdayMidnight);
    EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*cycle.wrapRepeatedTimer));
    Frames(12, 3600.0);
    EXPECT_EQ(Recorded().daily, std::vector<int64_t>{WednesdayMidnight});
}

TEST_F(DailyCycleTest, DaysMissedWhileClosedRaiseOneEventAndAMondayPassedRaisesNoWeekly) {
    StartAt(MondayMidnight - 2 * Hour); // Sunday
    FreshSave();
    // Two midnights pass between Sunday 22:00 and Tuesday 10:00, but they raise one daily event.
    // Whether a weekly one follows depends on the day of the check, not on the days skipped.
    DailyMidnightCycleComponent& cycle = RestartAt(TuesdayMidnight + 10 * Hour);
    EXPECT_EQ(Recorded().daily.size(), 1u);
    EXPECT_TRUE(Recorded().weekly.empty()) << "the action runs on a Tuesday";
    EXPECT_EQ(cycle.expiredTimestamp, WednesdayMidnight);

    // Eight days after the start of Sunday is a Monday. Six more midnights were missed and again
    // give one event, this time with a weekly one.
    RestartAt(SundayMidnight + 8 * Day + Hour); // the Monday a week later
    EXPECT_EQ(Recorded().daily.size(), 2u);
    EXPECT_EQ(Recorded().weekly.size(), 1u);
}

TEST_F(DailyCycleTest, ResumingFromTheBackgroundAcrossMidnightRaisesTheDayAtOnceAndOnlyOnce) {
    StartAt(MondayMidnight - Hour);
    DailyMidnightCycleComponent& cycle = FreshSave();
    Seconds(60);
    // Into the background: the game pauses and no frame runs for two hours.
    Publish(AppPauseEvent{true});
    Pause();
    // Sunday 23:01 plus two hours gives Monday 01:01, the time expected in the record below.
    // Losing focus on the way must raise nothing.
    Platform::Clock::Advance(2 * Hour);
    Publish(AppFocusEvent{false});
    EXPECT_TRUE(Recorded().daily.empty());

    // No Frames() call stands between this and the expectation, so the event has to come from the
    // resume itself and not from a timer.
    Publish(AppPauseEvent{false});
    Restart();
    EXPECT_EQ(Recorded().daily, std::vector<int64_t>{MondayMidnight + Hour + Minute});
    EXPECT_EQ(Recorded().weekly.size(), 1u);
    EXPECT_EQ(cycle.expiredTimestamp, TuesdayMidnight);
    Publish(AppFocusEvent{true});
    EXPECT_EQ(Recorded().daily.size(), 1u) << "the focus check finds the new midnight ahead";

    // The timer armed before the pause is gone: the next event is Tuesday's midnight.
    Frames(22, 3600.0);
    // 22 hours after 01:01 it is 23:01, still Monday.
    EXPECT_EQ(Recorded().daily.size(), 1u);
    Frames(1, 3600.0);
    EXPECT_EQ(Recorded().daily.size(), 2u);
    // The hour-long frame steps over midnight, so the event may be up to an hour late but never
    // early.
    EXPECT_LE(Recorded().daily.back() - TuesdayMidnight, Hour);
    EXPECT_GE(Recorded().daily.back(), TuesdayMidnight);
}

TEST_F(DailyCycleTest, RegainingFocusBeforeMidnightAimsTheTimerAtTheWallClockMidnight) {
    StartAt(MondayMidnight - 2 * Hour);
    FreshSave();
    Pause();
    // It is now 23:30, yet a timer armed at 22:00 would still count two hours and fire at 01:30.
    // The focus check has to aim it again, at 30 minutes.
    Platform::Clock::Advance(Hour + 30 * Minute); // the timer clock stood still meanwhile
    Restart();
    Publish(AppFocusEvent{true});
    EXPECT_TRUE(Recorded().daily.empty());
    Frames(29, 60.0);
    EXPECT_TRUE(Recorded().daily.empty());
    Frames(1, 60.0);
    EXPECT_EQ(Recorded().daily, std::vector<int64_t>{MondayMidnight});
}

// The timer counts game time; a clock set back while the game runs makes it fire before the wall
// clock's midnight, which must not raise a second day.
TEST_F(DailyCycleTest, AClockSetBackWhileRunningRaisesNoSecondDay) {
    StartAt(TuesdayMidnight - Minute);
    DailyMidnightCycleComponent& cycle = FreshSave();
    Seconds(60);
    ASSERT_EQ(Recorded().daily, std::vector<int64_t>{TuesdayMidnight});
    Platform::Clock::Advance(-2 * Hour); // back to Monday 22:00
    Frames(24, 3600.0);                  // the timer's day is over, the wall clock's is not
    // The clock reads Tuesday 22:00. The timer fired, found the saved midnight still two hours
    // ahead and raised nothing; it must be armed again or the days would stop here.
    EXPECT_EQ(Recorded().daily.size(), 1u);
    EXPECT_EQ(cycle.expiredTimestamp, WednesdayMidnight);
    EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*cycle.wrapRepeatedTimer));
    Frames(2, 3600.0);
    ASSERT_EQ(Recorded().daily.size(), 2u);
    EXPECT_GE(Recorded().daily.back(), WednesdayMidnight);
    EXPECT_EQ(cycle.expiredTimestamp, WednesdayMidnight + Day);
}

TEST_F(DailyCycleTest, AMidnightLessThanOneHundredMsAheadStillGetsItsTimer) {
    // Just 40 ms remain, which must neither be refused as too short a time nor leave the cycle
    // without a timer. The frame of 100 ms below passes midnight.
    StartAt(MondayMidnight - 40);
    DailyMidnightCycleComponent& cycle = FreshSave();
    EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*cycle.wrapRepeatedTimer));
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "time too small"), 0);
    Frames(1, 0.1);
    EXPECT_EQ(Recorded().daily.size(), 1u);
    EXPECT_EQ(cycle.expiredTimestamp, TuesdayMidnight);
}

TEST_F(DailyCycleTest, TheHolderAndItsCycleAreSavedWithTheNextMidnight) {
    StartAt(TuesdayMidnight + Hour);
    FreshSave();
    TimeCycleComponent& holder = *TimeCycleComponent::Instance;
    // Fixed ids make the expected bytes predictable. The cycle gets the holder's id, and its
    // record is reused inside the holder's below.
    holder.Id = 0x0A0B0C0D;
    S::Current()->Id = holder.Id;
    // The leading 4 equals the number of members after it; among them are the next midnight and
    // the id. A changed member list changes this record and with it existing saves.
    Bytes cycleRecord = ByteBuilder().Raw({4}).Null().I64(WednesdayMidnight).Null().I64(holder.Id).bytes;
    ExpectRoundTrip(*S::Current(), cycleRecord);

    ByteBuilder b;
    b.Raw({3}).I32(1).Tag(9005, 4);
    // Tag() already carries the member count 4, so the cycle's own leading byte is skipped.
    b.bytes.insert(b.bytes.end(), cycleRecord.begin() + 1, cycleRecord.end());
    b.Null().I64(holder.Id);
    ExpectRoundTrip(holder, b.bytes);
}

} // namespace
