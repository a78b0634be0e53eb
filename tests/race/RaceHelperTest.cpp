// The zones of the rev gauge and the gear maths, on a row of round numbers and on the shipped one.
#include "race/RaceHelper.h"
#include "race/DragRaceFixture.h"
#include "support/TableAssets.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Quarvel;

namespace {

// The first float at or above an edge, and the one just below it.
float AtOrAbove(double edge) {
    float f = static_cast<float>(edge);
    if (static_cast<double>(f) < edge) f = std::nextafter(f, 2.f);
    return f;
}
const Tables& Shipped() {
    static std::unique_ptr<const Tables> tables = Tables::Create(TestSupport::ShippedAssets());
    return *tables;
}

float Below(double edge) { return std::nextafter(AtOrAbove(edge), -1.f); }

TEST(RaceHelperZones, WorkedLayoutOfGaugeTwo) {
    const DocStageConfig cfg = DragRaceTest::Config();
    // Green 0.081 wide, centred at 0.65: edges about 0.5, 0.6095, 0.6905, 0.8.
    struct Case {
        float value;
        ShiftType zone;
    };
    const Case about[] = {
        {0.f, ShiftType::None},      {0.4999f, ShiftType::None},  {0.5001f, ShiftType::Orange}, {0.6094f, ShiftType::Orange},
        {0.6096f, ShiftType::Green}, {0.6904f, ShiftType::Green}, {0.6906f, ShiftType::Orange}, {0.7999f, ShiftType::Orange},
        {0.8001f, ShiftType::Red},   {1.f, ShiftType::Red},
    };
    for (const Case& c : about) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, c.value, 2), c.zone);
    }
    // The exact edges: the orange band's end summed in single precision, the rest in double.
    const double width = 0.1f * std::pow(static_cast<double>(0.9f), 2);
    const double half = (0.1f - width) / 2;
    const double green = static_cast<double>(0.5f + 0.1f) + half;
    const double end = half + (green + width) + 0.1f;
    const Case cases[] = {
        {Below(0.5f), ShiftType::None},      {0.5f, ShiftType::Orange},
        {Below(green), ShiftType::Orange},   {AtOrAbove(green), ShiftType::Green},
        {Below(green + width), ShiftType::Green}, {AtOrAbove(green + width), ShiftType::Orange},
        {Below(end), ShiftType::Orange},     {AtOrAbove(end), ShiftType::Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, c.value, 2), c.zone);
    }
    EXPECT_NEAR(RaceHelper::GetGreenCenterValue(cfg, 2), 0.65, 1e-6);
    EXPECT_FALSE(RaceHelper::CanShiftGear(cfg, Below(0.5), 2));
    EXPECT_TRUE(RaceHelper::CanShiftGear(cfg, AtOrAbove(0.5), 2));
    EXPECT_FALSE(RaceHelper::CanShiftGear(cfg, 0.65f, 6)); // no seventh gear
    EXPECT_TRUE(RaceHelper::IsRedRange(cfg, 0.9f, 2));
}

TEST(RaceHelperZones, GreenBandWidthFollowsTheGearAboutAFixedCentre) {
    DocStageConfig cfg = DragRaceTest::Config();
    for (float mul : {1.f, 0.9f}) {
        cfg.GearGreenMul = mul;
        for (int gear = 0; gear <= 6; ++gear) {
            SCOPED_TRACE(testing::Message() << "mul " << mul << " gear " << gear);
            const double s = cfg.GearStartList[static_cast<size_t>(gear)];
            const double width = 0.1 * std::pow(static_cast<double>(mul), gear);
            const double centre = RaceHelper::GetGreenCenterValue(cfg, gear);
            EXPECT_NEAR(centre, s + 0.15, 1e-6);
            EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, Below(centre - width / 2 - 1e-6), gear), ShiftType::Orange);
            EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, AtOrAbove(centre - width / 2 + 1e-6), gear), ShiftType::Green);
            EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, AtOrAbove(centre + width / 2 + 1e-6), gear), ShiftType::Orange);
            // The stretch ends where it would without narrowing.
            EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, AtOrAbove(s + 0.3 + 1e-6), gear), ShiftType::Red);
        }
    }
}

TEST(RaceHelperZones, ShippedLayoutLeavesRoomForRedBelowTheTop) {
    const DocStageConfig& cfg = Shipped().TbStageConfig;
    for (int gear = 1; gear <= 5; ++gear) {
        SCOPED_TRACE(gear);
        // The needle starts in None and a bot, shifting only in red, can reach red below 1.
        EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, cfg.GearStartPositionList[static_cast<size_t>(gear)], gear), ShiftType::None);
        EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, 0.999f, gear), ShiftType::Red);
        EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, static_cast<float>(RaceHelper::GetGreenCenterValue(cfg, gear)), gear),
                  ShiftType::Green);
    }
    EXPECT_EQ(RaceHelper::GetShiftGearType(cfg, cfg.GuildStartPosition, 1), ShiftType::None);
}

TEST(RaceHelperGears, CapsAndAccelerationFromTheShiftTime) {
    const DocStageConfig cfg = DragRaceTest::Config();
    EXPECT_FLOAT_EQ(RaceHelper::GetGearSpeedRange(cfg, 200, 1), 60);
    EXPECT_FLOAT_EQ(RaceHelper::GetGearSpeedRange(cfg, 200, 0), 60); // outside 2..6: the first entry
    EXPECT_FLOAT_EQ(RaceHelper::GetGearSpeedRange(cfg, 200, 6), 200);
    EXPECT_EQ(RaceHelper::GetGearSpeedLimits(cfg, 200).size(), 6u);
    // Green 2 s + 1 s to go from 0 to 60; a bot takes 1.5 times as long.
    EXPECT_FLOAT_EQ(RaceHelper::GetAcceleration(cfg, 200, false, 0, ShiftType::Green, 1), 20);
    EXPECT_FLOAT_EQ(RaceHelper::GetAcceleration(cfg, 200, true, 0, ShiftType::Green, 1), 60 / 4.5f);
    // None is timed as Red.
    EXPECT_FLOAT_EQ(RaceHelper::GetAcceleration(cfg, 200, false, 0, ShiftType::None, 1),
                    RaceHelper::GetAcceleration(cfg, 200, false, 0, ShiftType::Red, 1));
}

} // namespace
