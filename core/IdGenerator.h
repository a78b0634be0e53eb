#pragma once
#include "core/Singleton.h"

#include <cstdint>
#include <string>

namespace Quarvel {

// Persistent id: seconds since 2020 (30 bits) | process (18 bits) | counter (16 bits).
struct IdStruct {
    uint32_t Time = 0;
    int32_t Process = 0;
    uint16_t Value = 0;

    IdStruct() = default;
    IdStruct(uint32_t time, int32_t process, uint16_t value) : Time(time), Process(process), Value(value) {}
    explicit IdStruct(int64_t id);
    int64_t ToLong() const;
    std::string ToString() const;
};

// Instance id: seconds since this year's start (28 bits) | process (18 bits) | counter (18 bits).
struct InstanceIdStruct {
    uint32_t Time = 0;
    int32_t Process = 0;
    uint32_t Value = 0;

    InstanceIdStruct() = default;
    InstanceIdStruct(uint32_t time, int32_t process, uint32_t value) : Time(time), Process(process), Value(value) {}
    InstanceIdStruct(int32_t process, uint32_t value) : Time(0), Process(process), Value(value) {}
    explicit InstanceIdStruct(int64_t id);
    int64_t ToLong() const;
    std::string ToString() const;
};

// Unit id: seconds since 2020 (30) | zone (10) | process mode (8) | counter (16).
struct UnitIdStruct {
    uint32_t Time = 0;
    uint16_t Zone = 0;
    uint8_t ProcessMode = 0;
    uint16_t Value = 0;

    UnitIdStruct() = default;
    UnitIdStruct(int zone, int process, uint32_t time, uint16_t value)
        : Time(time), Zone(static_cast<uint16_t>(zone)), ProcessMode(static_cast<uint8_t>(process)), Value(value) {}
    explicit UnitIdStruct(int64_t id);
    int64_t ToLong() const;
    std::string ToString() const;
    static int GetUnitZone(int64_t unitId);
};

class IdGenerator final : public Singleton<IdGenerator> {
public:
    static constexpr int Mask18bit = 262143;
    static constexpr int MaxZone = 1024;

    IdGenerator();

    int64_t GenerateId();
    int64_t GenerateInstanceId();
    int64_t GenerateUnitId(int zone);

    uint32_t TimeSince2020() const;
    uint32_t TimeSinceThisYear() const;

    // After a load, called with every saved id: never hand out one of them again, even when the
    // clock was set back. Only ids of this generator's layout and process can be met again, so
    // the others are ignored.
    void EnsureAbove(int64_t id);

    int64_t epoch2020 = 0;
    uint16_t value = 0;
    uint32_t lastIdTime = 0;
    int64_t epochThisYear = 0;
    uint32_t instanceIdValue = 0;
    uint32_t lastInstanceIdTime = 0;
    uint16_t unitIdValue = 0;
    uint32_t lastUnitIdTime = 0;
};

// Milliseconds since 1970 of 1 January 00:00 UTC of a year.
int64_t YearStartUtcMilliseconds(int year);
// The calendar year of a reading in milliseconds since 1970.
int YearOfMilliseconds(int64_t ms);

} // namespace Quarvel
