#include "tools/tablegen/GarageTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/RowPlace.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace Quarvel::Tablegen {

namespace {

class Rules : public CrossTableRules {
public:
    using CrossTableRules::CrossTableRules;

    void StartSpot();
    void UnlockRules();
    void Levels();
    void Gates();

private:
    // The first parameter of a feature row, or nothing for a row without one.
    const int32_t* Threshold(int32_t featureId) const {
        const DocFeature* row = t_.TbFeature.GetOrDefault(featureId);
        return row == nullptr || row->Params.empty() ? nullptr : &row->Params.front();
    }
};

void Rules::StartSpot() {
    const int32_t start = t_.TbGarageSpotConfig.GarageSpotStartId;
    const DocGarageSpot* row = t_.TbGarageSpot.GetOrDefault(start);
    if (row == nullptr) return; // the reference check names it
    if (!row->UnlockInfo.AutoUnlock)
        Add(At(t_.TbGarageSpot, start, "UnlockInfo.AutoUnlock"), "the start spot unlocks automatically");
    if (row->UnlockLimitLevel != 0)
        Add(At(t_.TbGarageSpot, start, "UnlockLimitLevel"), "the start spot asks for level 0");
}

// Only the start spot is ever unlocked automatically; any other spot is bought, given away or
// watched for, and only money and gems can be paid.
void Rules::UnlockRules() {
    const int32_t start = t_.TbGarageSpotConfig.GarageSpotStartId;
    for (const DocGarageSpot& row : t_.TbGarageSpot.DataList()) {
        const DocUnlock& rule = row.UnlockInfo;
        const CurrencyType paid = rule.Currency.Type;
        const bool met = (row.Id == start && rule.AutoUnlock) || rule.IsFree || rule.IsAd || paid == CurrencyType::Money ||
                         paid == CurrencyType::Gem;
        if (!met)
            Add(At(t_.TbGarageSpot, row.Id, "UnlockInfo"),
                "the unlock rule can never be met: it needs to be free, an advert, or a money or gem cost "
                "(only the start spot unlocks automatically)");
    }
}

// A spot's level is the car's weakest base part, so it can reach no higher than the lowest of
// the base kinds' top levels.
void Rules::Levels() {
    std::map<EquipmentType, int32_t> top;
    for (const DocEquipment& part : t_.TbEquipment.DataList()) top[part.Type] = std::max(top[part.Type], part.Level);
    int32_t reach = INT32_MAX;
    for (EquipmentType kind : t_.TbItemConfig.BaseEquipmentList) reach = std::min(reach, top[kind]);
    if (reach == INT32_MAX) return; // no base kinds: nothing to compare with
    for (const DocGarageSpot& row : t_.TbGarageSpot.DataList())
        if (row.UnlockLimitLevel > reach)
            Add(At(t_.TbGarageSpot, row.Id, "UnlockLimitLevel"),
                "the level " + std::to_string(row.UnlockLimitLevel) + " is above " + std::to_string(reach) +
                    ", the top level of the weakest base kind");
}

// The garage tab lives in the workshop, so the workshop opens first.
void Rules::Gates() {
    const int32_t* workshop = Threshold(t_.TbWorkShopConfig.WorkShopFeatureId);
    const int32_t* garage = Threshold(t_.TbGarageSpotConfig.GarageSpotFeatureId);
    if (workshop != nullptr && garage != nullptr && *workshop > *garage)
        Add(One<TbWorkShopConfig>("WorkShopFeatureId"), "the workshop gate opens at level " + std::to_string(*workshop) +
                                                             ", after the garage gate at " + std::to_string(*garage));
}

} // namespace

void CheckGarageTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.StartSpot();
    rules.UnlockRules();
    rules.Levels();
    rules.Gates();
}

} // namespace Quarvel::Tablegen
