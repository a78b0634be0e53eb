// The rules of the petrol and offline-revenue configurations: each broken rule on a copy of the
// shipped sources is named by the generator with its table and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::SourceEdit;

// A rule is tested by breaking it: one value in the shipped source is replaced and the generator's
// message has to name the place.
TEST(PetrolTableRules, EachBrokenRuleIsNamedWithItsPlace) {
    // An entry holds the source file, the text to find, its replacement and the expected part of
    // the message. The text to find has to match the shipped source, so a changed shipped value
    // needs a change here too. Many replacements sit just outside the limit: 0 where 1 is the
    // least, and 59 where a period takes 60. 180500 ms is positive but makes 180.5 s, so it breaks
    // only the whole-seconds half of its rule.
    const SourceEdit cases[] = {
        {"tbpetrolconfig.json", "\"MaxLevel\": 20", "\"MaxLevel\": 0", "TbPetrolConfig, row 1, field MaxLevel: must be at least 1"},
        {"tbpetrolconfig.json", "\"InitialPetrolQuantityLimit\": 5", "\"InitialPetrolQuantityLimit\": 0",
         "field InitialPetrolQuantityLimit: must be at least 1"},
        {"tbpetrolconfig.json", "\"PetrolRecoveryInterval\": 180000", "\"PetrolRecoveryInterval\": 180500",
         "field PetrolRecoveryInterval: must be a positive number of whole seconds"},
        {"tbpetrolconfig.json", "\"PetrolRecoveryInterval\": 180000", "\"PetrolRecoveryInterval\": 0",
         "field PetrolRecoveryInterval: must be a positive number of whole seconds"},
        {"tbpetrolconfig.json", "\"InitialExp\": 100.0", "\"InitialExp\": 0.0", "field InitialExp: must be above 0"},
        {"tbpetrolconfig.json", "\"GainCarExp\": 80.0", "\"GainCarExp\": -1.0", "field GainCarExp: must be at least 0"},
        {"tbpetrolconfig.json", "\"OneLevelAddLimitCount\": 1", "\"OneLevelAddLimitCount\": -1",
         "field OneLevelAddLimitCount: must be at least 0"},
        {"tbofflinerevenueconfig.json", "\"OfflineRevenueCalDuration\": 60", "\"OfflineRevenueCalDuration\": 0",
         "TbOfflineRevenueConfig, row 1, field OfflineRevenueCalDuration: must be at least 1"},
        {"tbofflinerevenueconfig.json", "\"OfflineRevenueMul\": 30", "\"OfflineRevenueMul\": 0",
         "field OfflineRevenueMul: must be at least 1"},
        {"tbofflinerevenueconfig.json", "\"OfflineRevenueAdMul\": 3", "\"OfflineRevenueAdMul\": 0",
         "field OfflineRevenueAdMul: must be at least 1"},
        {"tbofflinerevenueconfig.json", "\"OfflineRevenueMaxDuration\": 14400", "\"OfflineRevenueMaxDuration\": 59",
         "field OfflineRevenueMaxDuration: must hold at least one period of 60 s"},
    };
    // The edits are handed over one at a time, so a message can be traced to a single broken
    // value.
    for (const SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

} // namespace
