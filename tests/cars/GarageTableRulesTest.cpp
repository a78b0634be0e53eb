// The rules of the garage and workshop tables: each broken rule on a copy of the shipped sources
// is named by the generator with its file, table, row and field, once.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GarageTableRules, EachBrokenRuleIsNamedOnceWithItsPlace) {
    const TestSupport::SourceEdit cases[] = {
        {"tbgaragespot.json", "\"AutoUnlock\": true", "\"AutoUnlock\": false",
         "TbGarageSpot, row 1 (Id 1), field UnlockInfo.AutoUnlock: the start spot unlocks automatically"},
        {"tbgaragespot.json", "\"UnlockLimitLevel\": 0", "\"UnlockLimitLevel\": 1",
         "TbGarageSpot, row 1 (Id 1), field UnlockLimitLevel: the start spot asks for level 0"},
        {"tbgaragespot.json", "\"IsAd\": true", "\"IsAd\": false",
         "TbGarageSpot, row 3 (Id 3), field UnlockInfo: the unlock rule can never be met"},
        {"tbgaragespot.json", "\"AutoUnlock\": false,\n        \"IsFree\": false,\n        \"IsAd\": true",
         "\"AutoUnlock\": true,\n        \"IsFree\": false,\n        \"IsAd\": false",
         "TbGarageSpot, row 3 (Id 3), field UnlockInfo: the unlock rule can never be met"},
        {"tbgaragespot.json", "\"UnlockLimitLevel\": 10", "\"UnlockLimitLevel\": 13",
         "TbGarageSpot, row 5 (Id 5), field UnlockLimitLevel: the level 13 is above 12, the top level of the weakest base kind"},
        {"tbfeature.json", "\"Id\": 7, \"Params\": [3]", "\"Id\": 7, \"Params\": [10]",
         "TbWorkShopConfig, row 1, field WorkShopFeatureId: the workshop gate opens at level 10, after the garage gate at 9"},
        {"tbworkshop.json", "\"NextId\": 0", "\"NextId\": 1", "TbWorkShop, row 1 (Id 1), field NextId: the chain loops: 1 -> 1"},
        // What stays allowed: a free or a zero-money spot, the top level itself, equal gates.
        {"tbgaragespot.json", "\"Value\": 20000", "\"Value\": 0", ""},
        {"tbgaragespot.json", "\"IsFree\": false,\n        \"IsAd\": true", "\"IsFree\": true,\n        \"IsAd\": false", ""},
        {"tbgaragespot.json", "\"UnlockLimitLevel\": 10", "\"UnlockLimitLevel\": 12", ""},
        {"tbfeature.json", "\"Id\": 7, \"Params\": [3]", "\"Id\": 7, \"Params\": [9]", ""},
    };
    for (const TestSupport::SourceEdit& c : cases) TestSupport::ExpectEditNamedOnce(c);
}

} // namespace
