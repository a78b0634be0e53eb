/*
 * Checks the ids made by IdGenerator on a fake clock, and the packing and calendar helpers behind
 * them. Time stands still until a test moves it, so a test can ask for more ids than one second
 * can number and watch the counter overflow. The generator fixes its year epoch and its starting
 * seconds when it is registered, so the clock must be set first; tests that need another date
 * reset Game and register TimeInfo and IdGenerator again.
 */
#include "core/Game.h"
#include "core/IdGenerator.h"
#include "core/TimeInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quarvel;

namespace {
// 2026-06-15 12:00:00 UTC
constexpr int64_t kNow = 1781524800000;

class IdGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::Reset();
        Platform::Clock::SetFake(kNow);
        // With no offset the local year equals the UTC year, so the expected epochs do not depend
        // on the machine's time zone.
        Platform::Clock::SetLocalOffset(0);
        Game::AddSingleton<TimeInfo>();
        ids = Game::AddSingleton<IdGenerator>();
    }
    void TearDown() override {
        Game::Reset();
        Platform::Clock::UseReal();
    }
    // Moves the clock and lets TimeInfo take the new time over, as a frame would. Called before
    // the first id, it puts the ids into a second after the one the generator started with, where
    // the counter begins at 0.
    void NextSecond() {
        Platform::Clock::Advance(1000);
        TimeInfo::Instance()->Update();
    }
    IdGenerator* ids = nullptr;
};
} // namespace

TEST_F(IdGeneratorTest, EpochsAndFirstIdOfASecond) {
    EXPECT_EQ(ids->epoch2020, 1577836800000);
    EXPECT_EQ(ids->epochThisYear, YearStartUtcMilliseconds(2026));
    NextSecond();
    IdStruct first(ids->GenerateId());
    EXPECT_EQ(first.Value, 0);
    EXPECT_EQ(first.Process, 1);
    // Whole seconds since the start of 2020: 203688001 for kNow plus one second.
    EXPECT_EQ(first.Time, static_cast<uint32_t>((kNow + 1000 - 1577836800000) / 1000));
    EXPECT_EQ(IdStruct(ids->GenerateId()).Value, 1);
    EXPECT_EQ(IdStruct(ids->GenerateId()).Value, 2);
}

TEST_F(IdGeneratorTest, SeventyThousandIdsUnderAFrozenClockAreDistinctAndIncreasing) {
    Platform::LogCapture log;
    NextSecond();
    uint32_t second = IdStruct(ids->GenerateId()).Time;
    // Packs the id just taken, counter 0, so the first id of the loop already has to be greater.
    int64_t last = IdStruct(second, 1, 0).ToLong();
    int overflowAt = -1;
    for (int i = 1; i < 70000; ++i) {
        int64_t id = ids->GenerateId();
        ASSERT_GT(id, last) << "at " << i;
        IdStruct s(id);
        EXPECT_EQ(s.Process, 1);
        // Records only the first id that falls into the following second.
        if (s.Time == second + 1 && overflowAt < 0) {
            overflowAt = i;
            EXPECT_EQ(s.Value, 0);
        }
        last = id;
    }
    // Counters 1..65534 in the first second, then the borrowed next second from 0.
    EXPECT_EQ(overflowAt, 65535);
    // The 4465 ids after the overflow fit into the borrowed second, so there is one message and
    // not one for each id.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "id count per sec overflow:"), 1);
    // Once the clock passes the borrowed second, the counter restarts at 0.
    NextSecond();
    // One step only reaches the borrowed second, whose counter is already in use; the second step
    // gets past it.
    NextSecond();
    EXPECT_EQ(IdStruct(ids->GenerateId()).Value, 0);
}

TEST_F(IdGeneratorTest, InstanceIdsCountFromThisYearAndOverflowIntoNextSecond) {
    Platform::LogCapture log;
    NextSecond();
    InstanceIdStruct first(ids->GenerateInstanceId());
    EXPECT_EQ(first.Time, static_cast<uint32_t>((kNow + 1000 - YearStartUtcMilliseconds(2026)) / 1000));
    EXPECT_EQ(first.Process, 1);
    // The process number begins at bit 18, right above the value, so process 1 sets exactly this
    // bit.
    EXPECT_NE(ids->GenerateInstanceId() & (1LL << 18), 0);
    int64_t last = 0;
    // The 18 bits of the value can number 262144 ids. This loop asks for 262200, so one second
    // overflows once and the ids must go on rising across it.
    for (int i = 0; i < 262200; ++i) {
        int64_t id = ids->GenerateInstanceId();
        ASSERT_GT(id, last);
        last = id;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "instanceid count per sec overflow:"), 1);
}

TEST_F(IdGeneratorTest, YearStartIgnoresTimeZoneButUsesTheLocalYear) {
    Game::Reset();
    // 2026-12-31 23:30 UTC, local offset +1 h: the device shows 2027.
    Platform::Clock::SetFake(YearStartUtcMilliseconds(2027) - 30 * 60000);
    Platform::Clock::SetLocalOffset(3600000);
    Game::AddSingleton<TimeInfo>();
    auto* gen = Game::AddSingleton<IdGenerator>();
    // The local time is 00:30 on 1 January 2027, which decides the year. The epoch is then the UTC
    // start of that year, with no offset applied.
    EXPECT_EQ(gen->epochThisYear, YearStartUtcMilliseconds(2027));
}

TEST_F(IdGeneratorTest, UnitIdsCarryZoneAndRefuseLargeZones) {
    NextSecond();
    // 1023 is the largest zone accepted; 1024 below is refused with an exception.
    int64_t id = ids->GenerateUnitId(1023);
    EXPECT_EQ(UnitIdStruct::GetUnitZone(id), 1023);
    UnitIdStruct u(id);
    EXPECT_EQ(u.ProcessMode, 1);
    EXPECT_EQ(u.Value, 0);
    // The counter is shared between zones: zone 1023 took 0, so zone 5 goes on with 1.
    EXPECT_EQ(UnitIdStruct(ids->GenerateUnitId(5)).Value, 1);
    try {
        ids->GenerateUnitId(1024);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "zone > MaxZone: 1024");
    }
}

TEST_F(IdGeneratorTest, ClockAtEpochWarnsAndStartsAtOne) {
    Game::Reset();
    Platform::LogCapture log;
    Platform::Clock::SetFake(1577836800000 + 500); // within the first second of 2020
    Game::AddSingleton<TimeInfo>();
    auto* gen = Game::AddSingleton<IdGenerator>();
    // 500 ms make 0 whole seconds since the epoch, and the generator raises that to 1 after a
    // warning. The instance epoch is the same moment here, as 2020 is also the current year, hence
    // the third warning.
    EXPECT_EQ(gen->lastIdTime, 1u);
    EXPECT_EQ(gen->lastUnitIdTime, 1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "lastIdTime less than 0: 0"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "lastUnitIdTime less than 0: 0"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "lastInstanceIdTime less than 0: 0"), 1);
}

TEST(IdStructTest, PackingsRoundTrip) {
    struct Case {
        uint32_t time;
        uint32_t value;
    };
    // The masks below leave these times as they are. The largest, 2^28 - 1, fills the time field
    // of an instance id but not the 30 bits of the other two, so the full 30 bits are tried
    // separately after the loop.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{(1u << 28) - 1, 65534}, Case{123456789, 4242}}) {
        IdStruct id(c.time & ((1u << 30) - 1), 1, static_cast<uint16_t>(c.value));
        IdStruct back(id.ToLong());
        EXPECT_EQ(back.Time, id.Time);
        EXPECT_EQ(back.Process, 1);
        EXPECT_EQ(back.Value, id.Value);

        InstanceIdStruct inst(c.time & ((1u << 28) - 1), 1, c.value);
        InstanceIdStruct ib(inst.ToLong());
        EXPECT_EQ(ib.Time, inst.Time);
        EXPECT_EQ(ib.Process, 1);
        EXPECT_EQ(ib.Value, inst.Value);

        UnitIdStruct unit(777, 1, c.time & ((1u << 30) - 1), static_cast<uint16_t>(c.value));
        UnitIdStruct ub(unit.ToLong());
        EXPECT_EQ(ub.Time, unit.Time);
        EXPECT_EQ(ub.Zone, 777);
        EXPECT_EQ(ub.ProcessMode, 1);
        EXPECT_EQ(ub.Value, unit.Value);
    }
    // The top bit of a time field survives the logical shift.
    IdStruct high((1u << 30) - 1, 1, 0);
    EXPECT_EQ(IdStruct(high.ToLong()).Time, (1u << 30) - 1);
    EXPECT_EQ(IdStruct(5, 1, 7).ToString(), "process: 1, time: 5, value: 7");
    EXPECT_EQ(InstanceIdStruct(5, 1, 7).ToString(), "process: 1, value: 7 time: 5");
    // The texts differ in order and punctuation between the three kinds, and this one leaves out
    // the zone, here 3.
    EXPECT_EQ(UnitIdStruct(3, 1, 5, 7).ToString(), "ProcessMode: 1, value: 7 time: 5");
    EXPECT_EQ(InstanceIdStruct(1, 9).Time, 0u);
}

TEST(IdCalendarTest, YearBoundaries) {
    EXPECT_EQ(YearStartUtcMilliseconds(1970), 0);
    EXPECT_EQ(YearStartUtcMilliseconds(2020), 1577836800000);
    // One millisecond before the new year still belongs to the old one, and 2024 starts exactly on
    // its boundary.
    EXPECT_EQ(YearOfMilliseconds(YearStartUtcMilliseconds(2024) - 1), 2023);
    EXPECT_EQ(YearOfMilliseconds(YearStartUtcMilliseconds(2024)), 2024);
    // -1 is the last millisecond of 1969. Days must be rounded down for this: a division that cuts
    // towards zero would give day 0, and with it 1970.
    EXPECT_EQ(YearOfMilliseconds(-1), 1969);
}
