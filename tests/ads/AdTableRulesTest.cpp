// The advert and analytics event names: an empty one on a copy of the shipped sources is named by
// the generator with its table and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::SourceEdit;

// Each edit gives a source file, the text to find, its replacement and the message expected from
// the generator. The text to find holds the shipped value, so changing that value in the sources
// means changing it here too.
TEST(AdTableRules, AnEmptyEventNameIsNamedWithItsPlace) {
    const SourceEdit cases[] = {
        {"tbadeventconfig.json", "\"OfflineRevenueReward\": \"offline_revenue_reward\"", "\"OfflineRevenueReward\": \"\"",
         "TbAdEventConfig, row 1, field OfflineRevenueReward: must not be empty"},
        {"tbadeventconfig.json", "\"TigerMachineAd2Reward\": \"tiger_machine_ad2_reward\"", "\"TigerMachineAd2Reward\": \"\"",
         "TbAdEventConfig, row 1, field TigerMachineAd2Reward: must not be empty"},
        {"tbdesigneventconfig.json", "\"MergeLevelUp\": \"merge_level_up\"", "\"MergeLevelUp\": \"\"",
         "TbDesignEventConfig, row 1, field MergeLevelUp: must not be empty"},
    };
    for (const SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

// The three lengths are tried with negative numbers, while the speed-up factor is already refused
// at 0 because it has to be above it. In the last edit the search text runs on to the value 60,
// which picks out the money reward by more than its type, and it stops before the closing brace so
// that the rest of the entry stays untouched.
TEST(AdTableRules, ThePacingRowRefusesNegativeLengthsAStepBelowOneAndARestRewardOfAnotherKind) {
    const SourceEdit cases[] = {
        {"tbadconfig.json", "\"AdInterstitialLoopSpawnDuration\": 180000", "\"AdInterstitialLoopSpawnDuration\": -1",
         "TbAdConfig, row 1, field AdInterstitialLoopSpawnDuration: is -1"},
        {"tbadconfig.json", "\"AdInterstitialUITipDuration\": 3000", "\"AdInterstitialUITipDuration\": -5",
         "TbAdConfig, row 1, field AdInterstitialUITipDuration: is -5"},
        {"tbadconfig.json", "\"HaveARestDuration\": 5000", "\"HaveARestDuration\": -1",
         "TbAdConfig, row 1, field HaveARestDuration: is -1"},
        {"tbadconfig.json", "\"SpeedUpMulValue\": 3", "\"SpeedUpMulValue\": 0",
         "TbAdConfig, row 1, field SpeedUpMulValue: is 0; it must be above 0"},
        {"tbadconfig.json", "{\"Type\": \"Money\", \"Value\": 60", "{\"Type\": \"Petrol\", \"Value\": 60",
         "TbAdConfig, row 1, field HaveARestRewardValue: the rest break pays Money or Gem, not Petrol"},
    };
    for (const SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

// Rows of the keyed tables are reported with their Id, as in "row 1 (Id 1)", and those of the
// one-row store config by row number alone. RemoveAdForDaysDuration is refused at 0, unlike the
// two spawn durations, which are tried below zero. The last two edits renumber the first row, to 2
// and to 4, which leaves the table without the Id 1 that the store's offer needs.
TEST(AdTableRules, TheStoreRowsRefuseNegativeClaimsAndCoolDownsAndAnOfferWithoutRowOne) {
    const SourceEdit cases[] = {
        {"tbgemad.json", "\"MaxTimes\": 5", "\"MaxTimes\": -1", "TbGemAd, row 1 (Id 1), field MaxTimes: is -1"},
        {"tbpetrolad.json", "\"MaxTimes\": 3", "\"MaxTimes\": -2", "TbPetrolAd, row 1 (Id 1), field MaxTimes: is -2"},
        {"tbstoreconfig.json", "\"GemAdSpawnDuration\": 300", "\"GemAdSpawnDuration\": -1",
         "TbStoreConfig, row 1, field GemAdSpawnDuration: is -1"},
        {"tbstoreconfig.json", "\"PetrolAdSpawnDuration\": 300", "\"PetrolAdSpawnDuration\": -3",
         "TbStoreConfig, row 1, field PetrolAdSpawnDuration: is -3"},
        {"tbstoreconfig.json", "\"RemoveAdForDaysDuration\": 259200", "\"RemoveAdForDaysDuration\": 0",
         "TbStoreConfig, row 1, field RemoveAdForDaysDuration: is 0; it must be above 0"},
        {"tbgemad.json", "\"Id\": 1", "\"Id\": 2", "TbGemAd, row 1, field Id: the store's offer is made with row 1, which is missing"},
        {"tbpetrolad.json", "\"Id\": 1", "\"Id\": 4", "TbPetrolAd, row 1, field Id: the store's offer is made with row 1, which is missing"},
    };
    for (const SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

// The first message is matched from "field Type" on, so it does not depend on which row holds the
// AutoTap boost. FreeDuration is judged together with FreeTime: the shipped row grants one free
// take, so a length of 0 s is an error and the message quotes that 1. A reward value of 0.5 is
// positive but would shrink the income, so a double-income boost needs at least 1. DailyMaxTime is
// refused at 0, since a boost has to be available at least once a day.
TEST(AdTableRules, TheBoostRowsRefuseAThirdKindAndLengthsOrValuesThatCannotRun) {
    const SourceEdit cases[] = {
        {"tbsidebarad.json", "\"Type\": \"AutoTap\"", "\"Type\": \"AutoMerge\"",
         "field Type: a boost is DoubleIncome or AutoTap, not AutoMerge"},
        {"tbsidebarad.json", "\"DailyMaxTime\": 5", "\"DailyMaxTime\": 0",
         "TbSideBarAd, row 1 (Id 1), field DailyMaxTime: is 0; a boost is taken at least once a day"},
        {"tbsidebarad.json", "\"FreeTime\": 1", "\"FreeTime\": -1", "TbSideBarAd, row 1 (Id 1), field FreeTime: is -1"},
        {"tbsidebarad.json", "\"FreeDuration\": 60", "\"FreeDuration\": 0",
         "TbSideBarAd, row 1 (Id 1), field FreeDuration: is 0; a free take (FreeTime 1) lasts above 0 s"},
        {"tbsidebarad.json", "\"CoolDownDuration\": 120", "\"CoolDownDuration\": -3",
         "TbSideBarAd, row 1 (Id 1), field CoolDownDuration: is -3"},
        {"tbsidebarad.json", "\"RewardValue\": 2.0", "\"RewardValue\": 0.5",
         "TbSideBarAd, row 1 (Id 1), field RewardValue: is 0.5; a double-income multiplier is at least 1"},
    };
    for (const SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

} // namespace
