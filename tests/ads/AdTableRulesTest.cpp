// The advert and analytics event names: an empty one on a copy of the shipped sources is named by
// the generator with its table and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::SourceEdit;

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

} // namespace
