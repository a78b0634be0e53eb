#include "tools/tablegen/EscapeTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/RowPlace.h"

#include <string>

namespace Quarvel::Tablegen {

namespace {

class Rules : public CrossTableRules {
public:
    using CrossTableRules::CrossTableRules;

    void FeatureLevel();
    void Gears();
    void Meter();
    void Chain();
    void ChaseCars(const char* field, const std::vector<int32_t>& ids);

    const DocCityEscapeConfig& c() const { return t_.TbCityEscapeConfig; }
};

// The gate compares the frame part's level with it: beyond the highest frame the chase never opens.
void Rules::FeatureLevel() {
    int32_t highest = 0;
    for (const DocEquipment& row : t_.TbEquipment.DataList())
        if (row.Type == EquipmentType::Frame && row.Level > highest) highest = row.Level;
    if (c().FeatureId < 1 || c().FeatureId > highest)
        Add(One<TbCityEscapeConfig>("FeatureId"), "is " + std::to_string(c().FeatureId) +
                                                      "; a frame part level from 1 to the highest Frame level, " +
                                                      std::to_string(highest));
}

void Rules::Gears() {
    const std::vector<float>& bands = c().GearRangeList;
    for (size_t i = 0; i < bands.size(); ++i) {
        if (!(bands[i] > 0))
            Add(One<TbCityEscapeConfig>("GearRangeList"), "entry " + std::to_string(i) + " is " + std::to_string(bands[i]) +
                                                               "; a share of the top speed must be above 0");
        else if (i > 0 && !(bands[i] > bands[i - 1]))
            Add(One<TbCityEscapeConfig>("GearRangeList"), "entry " + std::to_string(i) + " is " + std::to_string(bands[i]) +
                                                               "; each gear must reach above the one below");
    }
}

void Rules::Meter() {
    if (c().MaxProgress < 1)
        Add(One<TbCityEscapeConfig>("MaxProgress"), "is " + std::to_string(c().MaxProgress) + "; the full meter must be at least 1");
    const std::pair<const char*, int32_t> amounts[] = {
        {"MergeProgress", c().MergeProgress},
        {"ClearanceScheduleOneProgress", c().ClearanceScheduleOneProgress},
        {"TimeProgress", c().TimeProgress},
    };
    for (const auto& [field, value] : amounts)
        if (value < 0) Add(One<TbCityEscapeConfig>(field), "is " + std::to_string(value) + "; progress must be 0 or more");
}

// Without a level at the start the player would never get a chase.
void Rules::Chain() {
    if (t_.TbCityEscape.GetOrDefault(c().StartId) == nullptr)
        Add(One<TbCityEscapeConfig>("StartId"), "level " + std::to_string(c().StartId) + " names no row of TbCityEscape; the chase needs its first level");
}

void Rules::ChaseCars(const char* field, const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        const DocUnit* unit = t_.TbUnit.GetOrDefault(id);
        if (unit != nullptr && unit->CityEscapeTemplatePath.empty())
            Add(One<TbCityEscapeConfig>(field), "unit " + std::to_string(id) + " has no CityEscapeTemplatePath to drive in the chase");
    }
}

} // namespace

void CheckEscapeTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.FeatureLevel();
    rules.Gears();
    rules.Meter();
    rules.Chain();
    rules.ChaseCars("NpcCarUnitList", tables.TbCityEscapeConfig.NpcCarUnitList);
    rules.ChaseCars("PedestrianCarUnitList", tables.TbCityEscapeConfig.PedestrianCarUnitList);
}

} // namespace Quarvel::Tablegen
