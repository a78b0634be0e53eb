#include "tables/rows/GuideRows.h"

#include "tables/TableRowCodec.h"

#include <cstdint>
#include <string>

namespace Quarvel {

// The wheel turns for a time drawn between the two ends.
std::string CheckTurntableRotation(const DocTurntableConfig& r) {
    if (r.RotationMaxTime >= r.RotationMinTime) return {};
    return "is " + std::to_string(r.RotationMaxTime) + ", below RotationMinTime " + std::to_string(r.RotationMinTime);
}

// Prop and Redouble slices would land and pay nothing, so they do not ship.
std::string CheckTurntableRewardType(const DocTurntableReward& r) {
    if (r.Type == TurntableRewardType::None || r.Type == TurntableRewardType::Money || r.Type == TurntableRewardType::Diamond)
        return {};
    return "a slice pays None, Money or Diamond, not " + TableEnumText(r.Type);
}

// The wheel needs a slice to draw, and its slices sit at whole degrees, 360 / n apart.
std::string CheckTurntableWheel(const DocTurntable& r) {
    if (r.Rewards.empty()) return "has no slice; a wheel needs one or more";
    int64_t total = 0;
    for (const DocTurntableRewardProbability& slice : r.Rewards) total += slice.Weight;
    if (total <= 0) return "has no slice of weight above 0; a wheel must be able to draw";
    if (360 % r.Rewards.size() != 0)
        return "has " + std::to_string(r.Rewards.size()) + " slices; the count must divide 360";
    return {};
}

KIV_TABLE_ROW_DEFINE(DocBeginnerGuideStep)
KIV_TABLE_ROW_DEFINE(DocBeginnerGuide)
KIV_TABLE_ROW_DEFINE(DocGuide)
KIV_TABLE_ROW_DEFINE(DocGuideConfig)
KIV_TABLE_ROW_DEFINE(DocQuest)
KIV_TABLE_ROW_DEFINE(DocQuestConfig)
KIV_TABLE_ROW_DEFINE(DocRateConfig)
KIV_TABLE_ROW_DEFINE(DocTurntableConfig)
KIV_TABLE_ROW_DEFINE(DocTurntableReward)
KIV_TABLE_ROW_DEFINE(DocTurntableRewardProbability)
KIV_TABLE_ROW_DEFINE(DocTurntable)
KIV_TABLE_ROW_DEFINE(DocTigerMachine)

KIV_KEYED_TABLE_DEFINE(TbBeginnerGuideStep)
KIV_KEYED_TABLE_DEFINE(TbBeginnerGuide)
KIV_KEYED_TABLE_DEFINE(TbGuide)
KIV_ONE_ROW_TABLE_DEFINE(TbGuideConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbQuestConfig)
KIV_KEYED_TABLE_DEFINE(TbQuest)
KIV_ONE_ROW_TABLE_DEFINE(TbRateConfig)
KIV_KEYED_TABLE_DEFINE(TbTigerMachine)
KIV_ONE_ROW_TABLE_DEFINE(TbTurntableConfig)
KIV_KEYED_TABLE_DEFINE(TbTurntableReward)

} // namespace Quarvel
