/*
 * Holds the rules for advert and gift rows that need more than a simple limit, and expands the
 * definition macros for the rows and tables of the header. Each check gets a whole row, so it can
 * weigh one field against another, and returns a problem text, or an empty string when the row
 * passes. The checks keep no state and do not depend on one another's order.
 */
#include "tables/rows/AdRows.h"

#include "core/NumberFormat.h"
#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocAdConfig)
KIV_TABLE_ROW_DEFINE(DocSideBarAd)
KIV_TABLE_ROW_DEFINE(DocFlyingObject)
KIV_TABLE_ROW_DEFINE(DocFlyingObjectConfig)
KIV_TABLE_ROW_DEFINE(DocGemAd)
KIV_TABLE_ROW_DEFINE(DocPetrolAd)
KIV_TABLE_ROW_DEFINE(DocRemoveAd)
KIV_TABLE_ROW_DEFINE(DocStoreConfig)
KIV_TABLE_ROW_DEFINE(DocProfitBoost)

KIV_KEYED_TABLE_DEFINE(TbFlyingObject)
KIV_ONE_ROW_TABLE_DEFINE(TbFlyingObjectConfig)
KIV_KEYED_TABLE_DEFINE(TbRemoveAd)
KIV_KEYED_TABLE_DEFINE(TbGemAd)
KIV_KEYED_TABLE_DEFINE(TbPetrolAd)
KIV_KEYED_TABLE_DEFINE(TbProfitBoost)
KIV_ONE_ROW_TABLE_DEFINE(TbStoreConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbAdConfig)
KIV_KEYED_TABLE_DEFINE(TbSideBarAd)

std::string CheckSideBarAdId(const DocSideBarAd& r) {
    return IdMatchesType(r.Id, r.Type);
}

std::string CheckSideBarAdType(const DocSideBarAd& r) {
    if (r.Type == ESideBarAdType::DoubleIncome || r.Type == ESideBarAdType::AutoTap) return {};
    return "a boost is DoubleIncome or AutoTap, not " + TableEnumText(r.Type);
}

std::string CheckSideBarAdDailyMaxTime(const DocSideBarAd& r) {
    if (r.DailyMaxTime >= 1) return {};
    return "is " + std::to_string(r.DailyMaxTime) + "; a boost is taken at least once a day";
}

// The duration matters only when there are free takes: FreeTime 0 passes with FreeDuration 0,
// while FreeTime 2 with FreeDuration 0 is a problem.
std::string CheckSideBarAdFreeDuration(const DocSideBarAd& r) {
    if (r.FreeTime <= 0 || r.FreeDuration > 0) return {};
    return "is " + std::to_string(r.FreeDuration) + "; a free take (FreeTime " + std::to_string(r.FreeTime) + ") lasts above 0 s";
}

// An AutoTap row passes with any value. For DoubleIncome 1.0 passes and 0.5 does not; NaN is a
// problem too, since it is not >= 1.
std::string CheckSideBarAdRewardValue(const DocSideBarAd& r) {
    if (r.Type != ESideBarAdType::DoubleIncome || r.RewardValue >= 1.0f) return {};
    return "is " + NumberFormat::ToShortestText(r.RewardValue) + "; a double-income multiplier is at least 1";
}

std::string CheckFlyingObjectId(const DocFlyingObject& r) {
    return IdMatchesType(r.Id, r.Type);
}

// One flag is enough; the amounts behind the flags are not looked at.
std::string CheckFlyingObjectRewards(const DocFlyingObject& r) {
    return r.HasValue || r.HasRewardValue ? std::string() : "neither HasValue nor HasRewardValue: the gift pays nothing";
}

std::string CheckFlyingObjectUIIndex(const DocFlyingObject& r) {
    return r.UIIndex >= 0 && r.UIIndex <= 4 ? std::string() : "is " + std::to_string(r.UIIndex) + "; the gift window has arts 0 to 4";
}

// Zero passes as a special case; 1 to 99 and negative values are problems, and 100 is the lowest
// value above zero that passes.
std::string CheckFlyingObjectSpawnDuration(const DocFlyingObjectConfig& r) {
    if (r.FlyingObjectSpawnDuration == 0 || r.FlyingObjectSpawnDuration >= 100) return {};
    return "is " + std::to_string(r.FlyingObjectSpawnDuration) + " ms; the spawn timer needs 0 or at least 100";
}

std::string CheckGemAdReward(const DocGemAd& r) {
    return NeedAtLeast(r.RewardSet.RewardList.size(), 1, "the offer pays the Count of the first reward");
}

std::string CheckPetrolAdReward(const DocPetrolAd& r) {
    return NeedAtLeast(r.RewardSet.RewardList.size(), 1, "the offer pays the Count of the first reward");
}

// Only the currency type is tested here, not the amount.
std::string CheckRestReward(const DocAdConfig& r) {
    const CurrencyType type = r.HaveARestRewardValue.Type;
    if (type == CurrencyType::Money || type == CurrencyType::Gem) return {};
    return "the rest break pays Money or Gem, not " + TableEnumText(type);
}

} // namespace Quarvel
