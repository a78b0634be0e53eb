/*
 * Checks the number ranges of two one-row configurations, petrol and offline revenue, and reports
 * each field outside its range. The entry point pairs each configuration with a RowRules that
 * already knows its file and table, so a check passes just the field name, the value and the
 * bound. A failed check does not stop the ones after it, so one run can report several fields.
 */
#include "tools/tablegen/PetrolTableRules.h"

#include "tables/Tables.h"

#include <string>

namespace Quarvel::Tablegen {

namespace {

// Passed by value to the check functions; each copy still refers to the same report, which must
// outlive it.
class RowRules {
public:
    RowRules(const std::filesystem::path& sourceDir, std::string_view asset, std::string_view table, SourceReport& report)
        : file_((sourceDir / (std::string(asset) + ".json")).string()), table_(table), report_(report) {}

    // Written so that a value that is no number fails too.
    template <class T>
    void AtLeast(const char* field, T value, T least) {
        if (!(value >= least)) Add(field, "must be at least " + std::to_string(least) + ", is " + std::to_string(value));
    }
    // Unlike AtLeast with a bound of 0, this rejects 0 itself.
    void Positive(const char* field, float value) {
        if (!(value > 0)) Add(field, "must be above 0, is " + std::to_string(value));
    }
    // The row text is fixed because both configurations checked here consist of a single row.
    void Add(const char* field, const std::string& message) { report_.Add({file_, table_, "row 1", field}, message); }

private:
    std::string file_;
    std::string table_;
    SourceReport& report_;
};

void CheckPetrol(const DocPetrolConfig& c, RowRules rules) {
    rules.AtLeast("MaxLevel", c.MaxLevel, 1);
    rules.AtLeast("InitialPetrolQuantityLimit", c.InitialPetrolQuantityLimit, 1);
    // The refill counts down in whole seconds.
    if (c.PetrolRecoveryInterval <= 0 || c.PetrolRecoveryInterval % 1000 != 0)
        rules.Add("PetrolRecoveryInterval", "must be a positive number of whole seconds in ms, is " +
                                                std::to_string(c.PetrolRecoveryInterval));
    // The levels of one gain each cost it: 0 would give them all at once.
    rules.Positive("InitialExp", c.InitialExp);
    rules.AtLeast("OneLevelAddLimitCount", c.OneLevelAddLimitCount, 0);
    // AtLeast deduces one type from both the value and the bound, so a float field needs 0.0f; a
    // plain 0 would not compile.
    rules.AtLeast("PerLevelIncreaseExp", c.PerLevelIncreaseExp, 0.0f);
    rules.AtLeast("MergeAddExp", c.MergeAddExp, 0.0f);
    rules.AtLeast("GainAccessoriesExp", c.GainAccessoriesExp, 0.0f);
    rules.AtLeast("GainCarExp", c.GainCarExp, 0.0f);
    rules.AtLeast("StageRepeatExp", c.StageRepeatExp, 0.0f);
    rules.AtLeast("StageBreakDifficultyExp", c.StageBreakDifficultyExp, 0.0f);
}

void CheckOffline(const OfflineRevenueConfig& c, RowRules rules) {
    rules.AtLeast("OfflineRevenueCalDuration", c.OfflineRevenueCalDuration, 1);
    rules.AtLeast("OfflineRevenueMul", c.OfflineRevenueMul, 1);
    rules.AtLeast("OfflineRevenueAdMul", c.OfflineRevenueAdMul, 1);
    // A period below 1 has already been reported above, so the limit is compared only with a
    // usable period. With a period of 60, a maximum of 60 passes and 59 is reported.
    if (c.OfflineRevenueCalDuration >= 1 && c.OfflineRevenueMaxDuration < c.OfflineRevenueCalDuration)
        rules.Add("OfflineRevenueMaxDuration", "must hold at least one period of " +
                                                   std::to_string(c.OfflineRevenueCalDuration) + " s, is " +
                                                   std::to_string(c.OfflineRevenueMaxDuration));
}

} // namespace

void CheckPetrolTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    CheckPetrol(tables.TbPetrolConfig, RowRules(sourceDir, TbPetrolConfig::AssetName, TbPetrolConfig::RegistryName, report));
    CheckOffline(tables.TbOfflineRevenueConfig,
                 RowRules(sourceDir, TbOfflineRevenueConfig::AssetName, TbOfflineRevenueConfig::RegistryName, report));
}

} // namespace Quarvel::Tablegen
