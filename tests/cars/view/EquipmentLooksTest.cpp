// What the car's parts decide beyond its speed: the part levels that open features, the skins
// it is drawn with and its animation row.
#include "../EquipmentTestSupport.h"

#include "cars/EquipLevelSweepValue.h"
#include "cars/GarageSpotComponent.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Quarvel;
using CarsTest::EquipmentFixture;

namespace {

using Names = std::vector<std::string>;

// Adds nothing to the equipment fixture. The tests fit parts on a car and read back what is
// derived from them: levels, skin names and the animation row.
class EquipmentLooksTest : public EquipmentFixture {};

TEST_F(EquipmentLooksTest, TheBaseSlotLevelsGiveTheSumTheLeastAndTheMost) {
    struct Case {
        const char* what;
        std::vector<int32_t> parts;
        int32_t sum, least, most;
    };
    // The last digit of these ids is the part's level, and only frame, engine and wheels count.
    // 1003 and 2005 give 3 + 5 = 8 with a least level of 0, because the empty wheel slot counts as
    // 0. In the last row 4004 and 5004 are ignored, leaving 2 + 2 + 2 = 6.
    const Case cases[] = {
        {"empty slots", {}, 0, 0, 0},
        {"one base slot empty", {1003, 2005}, 8, 0, 5},
        {"all three", {1003, 2005, 3001}, 9, 1, 5},
        {"other kinds do not count", {3002, 4004, 5004, 1002, 2002}, 6, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit* unit = NewCar();
        for (int32_t id : c.parts) Fit(id, unit);
        EXPECT_EQ(EquipmentHelper::GetActiveFeatureEquipLevel(unit), c.sum);
        EXPECT_EQ(EquipmentHelper::GetMinEquipLevel(unit), c.least);
        EXPECT_EQ(EquipmentHelper::GetMaxEquipLevel(unit), c.most);
    }
    // A null unit is treated like a car with empty slots.
    EXPECT_EQ(EquipmentHelper::GetActiveFeatureEquipLevel(nullptr), 0);
    EXPECT_EQ(EquipmentHelper::GetMinEquipLevel(nullptr), 0);
    EXPECT_EQ(EquipmentHelper::GetMaxEquipLevel(nullptr), 0);
}

TEST_F(EquipmentLooksTest, TheSweepTakesTheLevelsOfTheGarageSpotsCar) {
    for (int32_t id : {1004, 2002, 3003}) Fit(id);
    EquipLevelSweepValue sweep;
    EXPECT_EQ(sweep.Get(Client(), player), 0) << "the garage's own car has no parts";
    // The sweep follows this id to the car whose parts it adds up: 4 + 2 + 3 = 9.
    player->GetComponent<GarageSpotComponent>()->unitId = car->Id;
    EXPECT_EQ(sweep.Get(Client(), player), 9);
    EXPECT_EQ(sweep.Get(Client(), nullptr), 0);
}

TEST_F(EquipmentLooksTest, SkinsComeFromTheFittedPartsElseTheRowsBaseParts) {
    const EquipmentComponent& equipment = Equipment(*car);
    // The position in the list is the equipment kind, so 0 is the body and 9 the roof. Kinds
    // without a base part keep an empty string, which holds the later positions in place.
    const Names bare{"body_0", "engine_0", "rearwing_0", "wheels_0", "", "", "", "", "", "roof_0", "exhaust_0", "seat_0", "driver_0"};
    EXPECT_EQ(EquipmentSlotComponentSystem::GetSkinList(equipment, nullptr, true, false), bare);
    Names withoutDriver = bare;
    // With the last argument true the driver's entry is missing altogether, not left empty, so the
    // list is one shorter.
    withoutDriver.pop_back();
    EXPECT_EQ(EquipmentSlotComponentSystem::GetSkinList(equipment, nullptr, true, true), withoutDriver);

    // The two parts fill positions 0 and 5; all other positions keep the base looks.
    Fit(1005);
    Fit(8201);
    Names fitted = bare;
    fitted[0] = "body_5";
    fitted[5] = "headlight_1";
    EXPECT_EQ(EquipmentSlotComponentSystem::GetSkinList(equipment, nullptr, false, false), fitted);

    // A body in final form replaces only the frame skin.
    Names dressed = fitted;
    dressed[0] = "body_102";
    EXPECT_EQ(EquipmentSlotComponentSystem::GetSkinList(equipment, &Tables().TbUnit.Get(103), false, false), dressed);
    EXPECT_EQ(EquipmentSlotComponentSystem::GetSkinList(equipment, &Tables().TbUnit.Get(101), false, false), fitted)
        << "a row that is not in final form changes nothing";
}

TEST_F(EquipmentLooksTest, BaseEquipItemIdsNameTheRowsLooksForEightKinds) {
    const DocUnit& row = Tables().TbUnit.Get(CarsTest::CarId);
    std::vector<int32_t> ids;
    // Runs one kind past the skin list's last position. A kind for which the row names no look
    // gives 0, as 13 does.
    for (int32_t kind = 0; kind <= 13; ++kind)
        ids.push_back(EquipmentHelper::GetUnitBaseEquipItemId(row, static_cast<EquipmentType>(kind)));
    EXPECT_EQ(ids, (std::vector<int32_t>{1000, 2000, 4000, 3000, 0, 0, 0, 0, 0, 6000, 5000, 7000, 8600, 0}));
}

TEST_F(EquipmentLooksTest, TheAnimationRowIsTheFinalBodysElseTheFittedFramesElseTheBaseFrames) {
    // Maps a missing row to 0, so that it fails as a wrong id and does not dereference null.
    const auto anim = [&](const DocUnit* skin) {
        const DocAnim* row = UnitHelper::GetUniAnim(car, skin, true);
        return row == nullptr ? 0 : row->Id;
    };
    // With nothing fitted the row is that of the base frame, the same 1000 that the unit's table
    // row names for kind 0.
    EXPECT_EQ(anim(nullptr), 1000);
    Fit(1005);
    EXPECT_EQ(anim(nullptr), 1005);
    EXPECT_EQ(anim(&Tables().TbUnit.Get(104)), 1103) << "the final body wins over the fitted frame";
    // Row 101 is not in final form, so the fitted frame still decides.
    EXPECT_EQ(anim(&Tables().TbUnit.Get(101)), 1005);
    EXPECT_EQ(UnitHelper::GetUniAnim(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(UnitHelper::GetUniAnim(player, nullptr, true), nullptr) << "no equipment";
}

} // namespace
