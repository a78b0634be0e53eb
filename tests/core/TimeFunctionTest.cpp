/*
 * Checks the local-midnight arithmetic under a faked clock, and the container that keeps a list of
 * values under each sorted key. Local times here are UTC milliseconds plus the zone offset, so
 * midnight and current time can be subtracted directly. The map tests follow one instance through
 * adding, removing and looking up absent keys, so each step depends on the contents left by the
 * one before.
 */
#include "core/MultiMap.h"
#include "core/TimeFunction.h"
#include "core/TimeInfo.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Quarvel;

namespace {

constexpr int64_t Hour = TimeHelper::Hour;
constexpr int64_t Day = TimeHelper::OneDay;
// 2024-03-10 00:00:00 UTC.
constexpr int64_t March10 = 1'710'028'800'000;

struct MidnightCase {
    const char* name;
    int64_t utc;
    int64_t offset;
    int64_t localMidnight; // expected local reading of today's midnight
    int64_t untilMidnight;
};

} // namespace

TEST(TimeFunctionTest, MidnightFollowsTheLocalDateAcrossTheDayBoundary) {
    // The last row shows why the day must be rounded down and not towards zero: -30 h lies in the
    // day that starts at -48 h, and the next midnight, at -24 h, is 6 h away.
    const MidnightCase cases[] = {
        {"UTC, mid-afternoon", March10 + 15 * Hour, 0, March10, 9 * Hour},
        // 22:30 UTC is already the 11th at +2 h: 22:30 + 2 h = 00:30 local.
        {"east of UTC, past local midnight", March10 + 22 * Hour + 30 * TimeHelper::Minute, 2 * Hour, March10 + Day,
         23 * Hour + 30 * TimeHelper::Minute},
        // 03:00 UTC is still the 9th at -5 h: 22:00 local.
        {"west of UTC, before local midnight", March10 + 3 * Hour, -5 * Hour, March10 - Day, 2 * Hour},
        {"exactly local midnight", March10 - 9 * Hour, 9 * Hour, March10, Day},
        {"one millisecond before local midnight", March10 + Day - 1, 0, March10, 1},
        {"before 1970", -30 * Hour, 0, -2 * Day, 6 * Hour},
    };
    for (const MidnightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::FakeClockScope clock(c.utc, c.offset);
        EXPECT_EQ(TimeFunction::GetMidnight(), c.localMidnight);
        EXPECT_EQ(TimeFunction::GetCurrentTime(), c.utc + c.offset);
        EXPECT_EQ(TimeFunction::GetTomorrowMidnightTime(), c.localMidnight + Day);
        int64_t until = TimeFunction::GetTomorrowMidnightTime() - TimeFunction::GetCurrentTime();
        EXPECT_EQ(until, c.untilMidnight);
        // At midnight itself a full day remains, so the wait is never zero and a timer set from it
        // cannot fall due at once.
        EXPECT_GE(until, 1);
        EXPECT_LE(until, Day);
    }
}

TEST(MultiMapTest, KeepsKeysSortedAndValuesInOrderAddedAndDropsEmptyKeys) {
    MultiMap<double, int64_t> map;
    map.Add(20.5, 1);
    map.Add(10, 2);
    map.Add(20.5, 3);
    map.Add(20.5, 1);
    std::vector<double> keys;
    for (const auto& [key, ids] : map) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<double>{10, 20.5}));
    // Equal values under one key are kept, not merged, and stay in the order added.
    EXPECT_EQ(map.GetAll(20.5), (std::vector<int64_t>{1, 3, 1}));
    EXPECT_EQ(map.GetOne(20.5), 1);

    EXPECT_TRUE(map.Remove(20.5, 1)); // the first 1 only
    EXPECT_EQ(map[20.5], (std::vector<int64_t>{3, 1}));
    EXPECT_FALSE(map.Remove(20.5, 7));
    EXPECT_FALSE(map.Remove(99, 1));
    EXPECT_TRUE(map.Remove(10, 2));
    EXPECT_EQ(map.count(10), 0u); // the emptied key is gone

    // Absent keys: the indexer gives the shared empty list without inserting.
    EXPECT_TRUE(map[5].empty());
    // Comparing addresses shows that the indexer returns the shared list itself, not another empty
    // one.
    EXPECT_EQ(&map[5], (&MultiMap<double, int64_t>::Empty));
    EXPECT_TRUE(map.GetAll(5).empty());
    // A stored 0 would give the same answer, so Contains is the way to tell the two apart.
    EXPECT_EQ(map.GetOne(5), 0);
    EXPECT_FALSE(map.Contains(5, 0));
    EXPECT_TRUE(map.Contains(20.5, 3));
    // Only 20.5 is left: the lookups of 5 above inserted nothing.
    EXPECT_EQ(map.size(), 1u);
}
