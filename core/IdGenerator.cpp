/*
 * Builds 64-bit ids from a second, a process or zone, and a counter, with the second in the top
 * bits. Each of the three kinds keeps its own last second and counter; a Generate call advances
 * that pair through NextInSecond and then packs it. The constructor sets the epochs and the first
 * seconds, using the calendar helpers. After a load, EnsureAbove must see the saved ids before
 * GenerateId runs again.
 */
#include "core/IdGenerator.h"

#include "core/LogPrinter.h"
#include "core/StringFormat.h"
#include "core/TimeInfo.h"
#include "platform/Clock.h"

namespace Quarvel {

namespace {
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 January gives (153 * 10 + 2) / 5 + 1 - 1 = 306. For later
    // months the -3 wraps as unsigned, and the sum still comes out as m - 3.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, 719468 the days from 1 March of year 0 to 1970. For 1
    // January 2020: 5 * 146097 + 7245 - 719468 = 18262.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Rounds down where plain division rounds toward zero: -1 ms over a day's length gives day -1, not
// 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The first second of a counter; 0 (a clock at or before its epoch) is logged and taken as 1.
uint32_t FirstSecond(uint32_t time, const char* warning) {
    if (time != 0) return time;
    LogPrinter::Warning(StringFormat::Format(warning, {time}));
    return 1;
}

// One step of a per-second counter: a later second starts it again at 0; reaching `limit` within
// one second moves on to the next second (logged with `overflow`).
template <class V>
void NextInSecond(uint32_t now, uint32_t& lastTime, V& value, V limit, const char* overflow) {
    // When the clock stands still or runs back, counting goes on in lastTime, so no pair is used
    // twice.
    if (now > lastTime) {
        lastTime = now;
        value = 0;
        return;
    }
    ++value;
    // `limit` itself is never handed out. With limit 65535, second 100 and value 65534, the next
    // step gives second 101 and value 0; a call at clock second 101 then continues with 1 instead
    // of repeating 0.
    if (value == limit) {
        value = 0;
        ++lastTime;
        LogPrinter::Error(StringFormat::Format(overflow, {now, lastTime}));
    }
}
} // namespace

int64_t YearStartUtcMilliseconds(int year) { return DaysFromCivil(year, 1, 1) * 86400000LL; }

int YearOfMilliseconds(int64_t ms) {
    // The inverse of DaysFromCivil, with the same shift to March-based years.
    int64_t z = FloorDiv(ms, 86400000LL) + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. Day 18262 has doe 7245, so (7245 - 4) / 365
    // = 19, which is March-based year 2019; its month is January, so the result is 2020.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<int>(y + (m <= 2 ? 1 : 0));
}

// ---- id structs

IdStruct::IdStruct(int64_t id) {
    // Unsigned, so that the right shift brings in zeros even when the top bit of the id is set.
    uint64_t u = static_cast<uint64_t>(id);
    Value = static_cast<uint16_t>(u & 0xFFFF);
    Process = static_cast<int32_t>((u >> 16) & 0x3FFFF);
    Time = static_cast<uint32_t>(u >> 34);
}

int64_t IdStruct::ToLong() const {
    // Fields are not masked here: Process must fit 18 bits or it runs into the time. Time 1,
    // process 1, value 0 gives 17179934720.
    uint64_t r = (static_cast<uint64_t>(Time) << 34) | (static_cast<uint64_t>(static_cast<uint32_t>(Process)) << 16) | Value;
    return static_cast<int64_t>(r);
}

std::string IdStruct::ToString() const {
    return "process: " + std::to_string(Process) + ", time: " + std::to_string(Time) + ", value: " + std::to_string(Value);
}

InstanceIdStruct::InstanceIdStruct(int64_t id) {
    uint64_t u = static_cast<uint64_t>(id);
    Value = static_cast<uint32_t>(u & 0x3FFFF);
    Process = static_cast<int32_t>((u >> 18) & 0x3FFFF);
    Time = static_cast<uint32_t>(u >> 36);
}

int64_t InstanceIdStruct::ToLong() const {
    uint64_t r = static_cast<uint64_t>(Value) | (static_cast<uint64_t>(static_cast<uint32_t>(Process)) << 18) |
                 (static_cast<uint64_t>(Time) << 36);
    return static_cast<int64_t>(r);
}

std::string InstanceIdStruct::ToString() const {
    return "process: " + std::to_string(Process) + ", value: " + std::to_string(Value) + " time: " + std::to_string(Time);
}

UnitIdStruct::UnitIdStruct(int64_t id) {
    uint64_t u = static_cast<uint64_t>(id);
    Value = static_cast<uint16_t>(u & 0xFFFF);
    ProcessMode = static_cast<uint8_t>((u >> 16) & 0xFF);
    Zone = static_cast<uint16_t>((u >> 24) & 0x3FF);
    Time = static_cast<uint32_t>(u >> 34);
}

int64_t UnitIdStruct::ToLong() const {
    uint64_t r = static_cast<uint64_t>(Value) | (static_cast<uint64_t>(ProcessMode) << 16) |
                 (static_cast<uint64_t>(Zone) << 24) | (static_cast<uint64_t>(Time) << 34);
    return static_cast<int64_t>(r);
}

std::string UnitIdStruct::ToString() const {
    return "ProcessMode: " + std::to_string(ProcessMode) + ", value: " + std::to_string(Value) + " time: " + std::to_string(Time);
}

// Reads the zone bits straight from the id, at the same place as the UnitIdStruct constructor.
int UnitIdStruct::GetUnitZone(int64_t unitId) { return static_cast<int>((static_cast<uint64_t>(unitId) >> 24) & 0x3FF); }

// ---- generator

IdGenerator::IdGenerator() {
    epoch2020 = YearStartUtcMilliseconds(2020) - YearStartUtcMilliseconds(1970);
    int year = YearOfMilliseconds(Platform::Clock::UtcMilliseconds() + Platform::Clock::LocalOffsetMilliseconds());
    epochThisYear = YearStartUtcMilliseconds(year) - YearStartUtcMilliseconds(1970);

    // The epochs must be set by now, because the TimeSince functions subtract them.
    lastInstanceIdTime = FirstSecond(TimeSinceThisYear(), "lastInstanceIdTime less than 0: {0}");
    lastIdTime = FirstSecond(TimeSince2020(), "lastIdTime less than 0: {0}");
    lastUnitIdTime = FirstSecond(TimeSince2020(), "lastUnitIdTime less than 0: {0}");
}

uint32_t IdGenerator::TimeSince2020() const {
    return static_cast<uint32_t>((TimeHelper::ClientFrameTime() - epoch2020) / 1000);
}

uint32_t IdGenerator::TimeSinceThisYear() const {
    return static_cast<uint32_t>((TimeHelper::ClientFrameTime() - epochThisYear) / 1000);
}

int64_t IdGenerator::GenerateId() {
    NextInSecond(TimeSince2020(), lastIdTime, value, uint16_t{65535}, "id count per sec overflow: {0} {1}");
    return IdStruct(lastIdTime, 1, value).ToLong();
}

int64_t IdGenerator::GenerateInstanceId() {
    NextInSecond(TimeSinceThisYear(), lastInstanceIdTime, instanceIdValue, static_cast<uint32_t>(Mask18bit),
                 "instanceid count per sec overflow: {0} {1}");
    return InstanceIdStruct(lastInstanceIdTime, 1, instanceIdValue).ToLong();
}

int64_t IdGenerator::GenerateUnitId(int zone) {
    // Zone 1024 would need an eleventh bit and land in the time. Checked first, so a refused call
    // uses up no counter.
    if (zone >= MaxZone) throw std::runtime_error(StringFormat::Format("zone > MaxZone: {0}", {zone}));
    NextInSecond(TimeSince2020(), lastUnitIdTime, unitIdValue, uint16_t{65535}, "unitid count per sec overflow: {0} {1}");
    // The 1 at bit 16 is the process mode.
    uint64_t r = (static_cast<uint64_t>(lastUnitIdTime) << 34) | (static_cast<uint64_t>(static_cast<uint32_t>(zone)) << 24) |
                 (1ULL << 16) | unitIdValue;
    return static_cast<int64_t>(r);
}

void IdGenerator::EnsureAbove(int64_t id) {
    IdStruct saved(id);
    if (saved.Process != 1) return;
    // A counter no id of ours reaches (65535) is taken as the last of its second.
    uint32_t time = saved.Time;
    uint16_t counter = saved.Value;
    // Kept as 65535, the counter would wrap to 0 on the next step without meeting the limit, and
    // repeat ids of that second.
    if (counter == 0xFFFF) {
        ++time;
        counter = 0;
    }
    // Only moves forward, so saved ids may come in any order. With a saved second 500 and counter
    // 7 and the clock at 400, the next id gets second 500 and counter 8.
    if (time > lastIdTime || (time == lastIdTime && counter > value)) {
        lastIdTime = time;
        value = counter;
    }
}

} // namespace Quarvel
