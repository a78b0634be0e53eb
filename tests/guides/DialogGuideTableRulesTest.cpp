// The dialog guide's tables: a tap bar that cannot fill or drain, and a resume line off the chain,
// are named by the generator with their place.
#include "support/TableAssets.h"
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogGuideTableRules, EachBrokenRuleIsNamedWithItsPlace) {
    const TestSupport::SourceEdit cases[] = {
        {"tbguideconfig.json", "\"TapMaxCount\": 20", "\"TapMaxCount\": 0", "TbGuideConfig, row 1, field TapMaxCount"},
        {"tbguideconfig.json", "\"TapReduceTime\": 0.3", "\"TapReduceTime\": 0",
         "TbGuideConfig, row 1, field TapReduceTime: the tap bar drains one tap per this many seconds, above 0"},
        {"tbguideconfig.json", "\"TapReduceTime\": 0.3", "\"TapReduceTime\": -0.3", "field TapReduceTime"},
        {"tbguideconfig.json", "\"TapMaxTime\": 3.0", "\"TapMaxTime\": 0.4",
         "TbGuideConfig, row 1, field TapMaxTime: the full bar drains over TapMaxTime - 0.5 s, so it is at least 0.5"},
        {"tbguide.json", "\"LoadId\": 17}", "\"LoadId\": 17},\n    {\"Id\": 18, \"NextId\": 0, \"Desc\": \"Guide/Text/17\", \"LoadId\": 18}",
         "TbGuide, row 18 (Id 18), field LoadId: line 18 is not on the chain from GuideFirstId 1"},
        {"tbguide.json", "\"Id\": 5, \"NextId\": 6, \"Desc\": \"Guide/Text/5\", \"LoadId\": 5", "\"Id\": 5, \"NextId\": 6, \"Desc\": \"Guide/Text/5\", \"LoadId\": 99",
         "TbGuide, row 5 (Id 5), field LoadId"},
    };
    for (const TestSupport::SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

} // namespace
