// The car's stats from its parts: the numerics the slot refresh writes and the speeds and
// multipliers read from the slots, compared bit for bit with values worked out step by step in
// single precision outside the game.
#include "EquipmentTestSupport.h"

#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "support/AllocationCounter.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

using namespace Quarvel;
using CarsTest::EquipmentFixture;

namespace {

// Compares a car's stats exactly, from the stored integers of its numerics to the speeds and
// multipliers read from its slots. Parts fitted through the fixture refresh the numerics at once,
// and UnitHelper then reads the results by unit id. Floating point results are compared as bit
// patterns where the order or precision of the steps matters. The world speed also takes in the
// tap of the current world, so the tests leave the tap alone except the one that sets it up.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
// The separate overload keeps a double from being narrowed to float, which would hide differences
// in the low bits.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

class EquipmentStatsTest : public EquipmentFixture {
protected:
    // Reads the stored integer, where RaceSpeedAdd counts in steps of 10000, so 30000 stands for
    // 3.
    int64_t Raw(Unit& unit, int32_t key) {
        return NumericComponentSystem::GetByKey(*unit.GetComponent<NumericComponent>(), key);
    }
};

TEST_F(EquipmentStatsTest, ANewCarHasThirteenEmptySlotsFrameToDriverAndAnEmptyCarsStats) {
    std::vector<int32_t> kinds;
    for (const auto& [kind, slot] : Equipment(*car).childDict) {
        kinds.push_back(kind);
        EXPECT_EQ(slot->equipmentType, kind);
        EXPECT_EQ(slot->GetItem(), nullptr);
        EXPECT_EQ(slot->Parent(), &Equipment(*car));
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Raw(*car, NumericType::SpeedAdd), 0);
    EXPECT_EQ(Raw(*car, NumericType::RaceSpeedAdd), 30000) << "one per base kind";
    // The fixed part of the race speed is 130, so 30000 + 130 = 30130; the cases below keep to the
    // same sum, as in 55000 + 130.
    EXPECT_EQ(Raw(*car, NumericType::RaceSpeed), 30130);
    EXPECT_EQ(UnitHelper::GetUnitSpeed(Current(), car->Id), 45.0f) << "three base slots x 15 km/h";
}

TEST_F(EquipmentStatsTest, StatsMatchTheSinglePrecisionStepsBitForBit) {
    struct Case {
        const char* what;
        std::vector<int32_t> parts;
        int64_t speedAdd, raceSpeedAdd, speed, raceSpeed;
        uint32_t worldSpeed, race, income;
        uint64_t anim;
    };
    // The patterns fix the precision as well as the value. The race speed 30130 / 10000 = 3.013 is
    // 0x4040D4FE. An animation sum of 3 and a single precision 0.1 widened to double ends in
    // CCCCCD000000, while 3.1 worked out in double would end in CCCCCCCCCCCD.
    const Case cases[] = {
        {"new car", {}, 0, 30000, 120, 30130, 0x42340000, 0x4040D4FE, 0x00000000, 0x4008000000000000},
        {"one frame of level 5", {1005}, 0, 55000, 120, 55130, 0x4258A170, 0x40B06A7F, 0x3E99999A, 0x4009463166C5A71E},
        {"a speed share below 1 adds nothing", {8201}, 0, 30000, 120, 30130, 0x42396666, 0x4040D4FE, 0, 0x4008CCCCCD000000},
        {"a speed share of 3", {CarsTest::FastPartId}, 239, 30000, 359, 30130, 0x43340000, 0x4040D4FE, 0, 0x4008CCCCCD000000},
        {"the top car",
         {1012, 2012, 3012, 4004, 5004, 6004, 7004, 8102, 8202, 8302, 8402, 8502},
         0, 210000, 120, 210130, 0x437B635F, 0x41A81AA0, 0x402147AE, 0x4014B589372D6AA2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new car per case keeps the parts of one row out of the sums of the next.
        Unit* unit = NewCar();
        for (int32_t id : c.parts) Fit(id, unit);
        EXPECT_EQ(Raw(*unit, NumericType::SpeedAdd), c.speedAdd);
        EXPECT_EQ(Raw(*unit, NumericType::RaceSpeedAdd), c.raceSpeedAdd);
        EXPECT_EQ(Raw(*unit, NumericType::Speed), c.speed);
        EXPECT_EQ(Raw(*unit, NumericType::RaceSpeed), c.raceSpeed);
        EXPECT_EQ(Bits(UnitHelper::GetUnitSpeed(Current(), unit->Id)), c.worldSpeed);
        EXPECT_EQ(Bits(UnitHelper::GetUnitSpeedWithoutTap(Current(), unit->Id)), c.worldSpeed) << "T is 1";
        EXPECT_EQ(Bits(UnitHelper::GetUnitRaceSpeed(Current(), unit->Id)), c.race);
        EXPECT_EQ(Bits(UnitHelper::GetUnitIncomeMul(Current(), unit->Id)), c.income);
        EXPECT_EQ(Bits(EquipmentHelper::GetEquipSumAnimSpeedMul(*unit)), c.anim);
        EXPECT_LE(UnitHelper::GetUnitSpeed(Current(), unit->Id), Tables().TbCommonConfig.MaxSpeed);
    }
}

TEST_F(EquipmentStatsTest, RemovingAPartRefreshesAndAMissingUnitReadsZero) {
    Fit(CarsTest::FastPartId);
    // Confirms that the fast part really raised the stat, so that the 0 after its removal is a
    // change and not the starting value.
    ASSERT_EQ(Raw(*car, NumericType::SpeedAdd), 239);
    EquipSlotSystem::RemoveItem(Slot(EquipmentType::ShockAbsorber));
    EXPECT_EQ(Raw(*car, NumericType::SpeedAdd), 0);
    EXPECT_EQ(UnitHelper::GetUnitSpeed(Current(), car->Id), 45.0f);

    // An id that no unit has must give 0 from all four reads instead of failing.
    const int64_t missing = car->Id + 999;
    EXPECT_EQ(UnitHelper::GetUnitSpeed(Current(), missing), 0.0f);
    EXPECT_EQ(UnitHelper::GetUnitSpeedWithoutTap(Current(), missing), 0.0f);
    EXPECT_EQ(UnitHelper::GetUnitRaceSpeed(Current(), missing), 0.0f);
    EXPECT_EQ(UnitHelper::GetUnitIncomeMul(Current(), missing), 0.0f);
}

TEST_F(EquipmentStatsTest, TheWorldSpeedTakesTheCurrentWorldsTapButTheSpeedWithoutTapDoesNot) {
    auto* worlds = Current().AddComponent<WorldComponent>();
    IdleTapComponent* tap = WorldComponentSystem::GetTap(*worlds);
    ASSERT_NE(tap, nullptr);
    IdleTapComponentSystem::Activate(*tap);
    tap->isTapped = true;
    tap->progress = 1;
    // Read after the tap is activated, tapped and full, since the expected speed is built from
    // this value.
    const float mul = IdleTapComponentSystem::GetSpeedMul(*tap);
    ASSERT_GT(mul, 0.0f) << "a tapped, open tap gate speeds the world up";
    // The equality is exact, so the expected value is worked out in float too. A multiplier of
    // 0.5, for example, would give 45 x 1.5 = 67.5, while the speed without tap stays 45.
    EXPECT_EQ(UnitHelper::GetUnitSpeed(Current(), car->Id), 45.0f * (1.0f + mul)) << "45 x (0 + T + 0)";
    EXPECT_EQ(UnitHelper::GetUnitSpeedWithoutTap(Current(), car->Id), 45.0f);
}

TEST_F(EquipmentStatsTest, ReadingTheStatsAllocatesNothing) {
    for (int32_t id : {1007, 2003, 3009, 4002, 5003, 6001, 8202}) Fit(id);
    // A first read may fill a cache once; the steady state allocates nothing.
    float sink = UnitHelper::GetUnitSpeed(Current(), car->Id);
    // Created after the fitting and the first read, so that what they allocate is not counted.
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        sink += UnitHelper::GetUnitSpeed(Current(), car->Id);
        sink += UnitHelper::GetUnitSpeedWithoutTap(Current(), car->Id);
        sink += UnitHelper::GetUnitIncomeMul(Current(), car->Id);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // Using the sum keeps the reads in the loop from being dropped as unused.
    EXPECT_GT(sink, 0.0f);
}

} // namespace
