// The rules of the part and unit tables across tables: each broken rule on a copy of the shipped
// sources is named by the generator with its file, table, row and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>


namespace {

using TestSupport::SourceEdit;

// Breaks one table rule at a time and expects the generator's report to name the place. An edit
// gives the source file, the text to find, its replacement and the message that must appear, and
// ExpectEditNamed carries it out. The text to find must match the shipped source exactly, spaces
// and line breaks included, so a change to those rows needs the same change here.
TEST(EquipmentTableRules, EachBrokenRuleIsNamedWithItsPlace) {
    // The same edit of the anim row 1000 appears twice because two tables depend on it, and both
    // must report it. The last edit quotes a whole run of fields to pick out Painted_2: raising
    // its level from 1 to 3 leaves a gap at level 2.
    const SourceEdit cases[] = {
        {"tbunit.json", "\"BaseSeat\": 7000", "\"BaseSeat\": 2000",
         "TbUnit, row 1 (Id 1), field BaseSeat: a base part is of the field's kind, CarSeat"},
        {"tbanim.json", "\"Id\": 1000,", "\"Id\": 2000,", "TbEquipment, row 1 (Id 1000), field Id: a Frame part has a TbAnim row"},
        {"tbanim.json", "\"Id\": 1000,", "\"Id\": 2000,", "TbUnit, row 1 (Id 1), field BaseFrame: a base frame has a TbAnim row"},
        {"tbitemconfig.json", "\"BaseEquipmentList\": [\"Frame\", \"Engine\", \"Wheels\"]",
         "\"BaseEquipmentList\": [\"Frame\", \"Engine\", \"Wheels\", \"Engine\"]",
         "TbItemConfig, row 1, field BaseEquipmentList: the base kind Engine is listed twice"},
        {"tbitemconfig.json", "\"BaseEquipmentList\": [\"Frame\", \"Engine\", \"Wheels\"]",
         "\"BaseEquipmentList\": [\"Frame\", \"Engine\", \"Wheels\", \"Global\"]",
         "field BaseEquipmentList: Global has no slot and is no base kind"},
        {"tbequipment.json", "\"InComeMul\": 0.3,", "\"InComeMul\": -0.3,",
         "TbEquipment, row 6 (Id 1005), field InComeMul: a part's bonus is a finite number, at least 0"},
        {"tbequipment.json", "\"Name\": \"Part/Painted_2\",\n      \"Type\": \"Painted\",\n      \"InComeMul\": 0.06,\n      \"Speed\": 0.0,\n      \"AnimSpeed\": 0.1,\n      \"RaceSpeed\": 0.0,\n      \"Level\": 1",
         "\"Name\": \"Part/Painted_2\",\n      \"Type\": \"Painted\",\n      \"InComeMul\": 0.06,\n      \"Speed\": 0.0,\n      \"AnimSpeed\": 0.1,\n      \"RaceSpeed\": 0.0,\n      \"Level\": 3",
         "TbEquipment, field Level: the kind Painted has no part of level 2 below its top 3"},
    };
    for (const SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

} // namespace
