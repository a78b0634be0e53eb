/*
 * Compares the chase config and the chase levels with each other and with the equipment, unit and
 * TbTigerMachine rows they depend on, and turns broken rules into problems that name their place.
 * CheckEscapeTables builds one Rules object over the tables, the source folder and the report,
 * then runs the checks in turn. The checks keep no results for each other, so their order decides
 * just the order of the problems. None of them stops the run or returns a verdict: the caller
 * learns the outcome from the report's count.
 */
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
    void Lanes();
    void Ranges();
    void Police();
    void Motion();
    void LevelTimes();
    void Result();
    template <class T>
    void MinimumFirst(const SourcePlace& place, const std::vector<T>& range);
    void Positive(const char* field, float value, const char* what);

    // Each check reads the chase config through this reference, so the single config row is not
    // copied.
    const DocCityEscapeConfig& c() const { return t_.TbCityEscapeConfig; }
};

// The gate compares the frame part's level with it: beyond the highest frame the chase never opens.
void Rules::FeatureLevel() {
    // Starting at 0 means that without a Frame row no FeatureId can pass: it is either below 1 or
    // above 0. With Frame levels 3 and 8 the highest is 8, so 8 passes while 0 and 9 are reported.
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
        // Written as a negated test so that a NaN, which fails every comparison, is reported too.
        // An entry gets one problem at most: for 0.3, 0.6, 0.5 entry 2 is reported because 0.5 is
        // not above 0.6, and two equal neighbours fail the same way. An empty list passes.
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
    // Each value travels with its field name so that one loop can check all three and still report
    // the right field. Zero is allowed here, unlike for MaxProgress.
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
        // An id without a TbUnit row is passed over, since there is no path to look at. An id
        // listed twice is reported twice.
        const DocUnit* unit = t_.TbUnit.GetOrDefault(id);
        if (unit != nullptr && unit->CityEscapeTemplatePath.empty())
            Add(One<TbCityEscapeConfig>(field), "unit " + std::to_string(id) + " has no CityEscapeTemplatePath to drive in the chase");
    }
}

template <class T>
void Rules::MinimumFirst(const SourcePlace& place, const std::vector<T>& range) {
    // Lists with fewer than two entries pass, which also keeps the indexing in bounds, and entries
    // after the second are not looked at. Equal ends are a valid range: [3, 3] passes, [5, 3] is
    // reported.
    if (range.size() >= 2 && range[1] < range[0])
        Add(place, "is [" + std::to_string(range[0]) + ", " + std::to_string(range[1]) + "]; a range gives its minimum first");
}

// The text in what becomes the subject of the message, so it must read well before "must be above
// 0". A field left out of the source arrives as 0 and is therefore reported.
void Rules::Positive(const char* field, float value, const char* what) {
    if (!(value > 0)) Add(One<TbCityEscapeConfig>(field), "is " + std::to_string(value) + "; " + what + " must be above 0");
}

// The lanes run from the left edge to the right one, and every car starts on the road.
void Rules::Lanes() {
    const std::vector<float>& lanes = c().UnitZRange;
    // Without both edges there is nothing to compare, and lanes[1] would be read past the end.
    if (lanes.size() < 2) return;
    if (!(lanes[0] < lanes[1])) {
        Add(One<TbCityEscapeConfig>("UnitZRange"), "is [" + std::to_string(lanes[0]) + ", " + std::to_string(lanes[1]) +
                                                       "]; the left lane's z must be below the right lane's");
        // Crossed edges make the car check meaningless: with [4, -4] no z is both at least 4 and
        // at most -4, so each car would add a problem with the same cause.
        return;
    }
    for (size_t i = 0; i < c().CarSpawnPosList.size(); ++i) {
        const float z = c().CarSpawnPosList[i].z;
        // Both edges count as road: with lanes [-3, 3] a z of 3 passes and 3.5 is reported.
        if (z < lanes[0] || z > lanes[1])
            Add(One<TbCityEscapeConfig>("CarSpawnPosList"), "entry " + std::to_string(i) + " has z " + std::to_string(z) +
                                                                 "; a car must start between the lanes of UnitZRange");
    }
}

void Rules::Ranges() {
    MinimumFirst(One<TbCityEscapeConfig>("ObstacleCoolDownRange"), c().ObstacleCoolDownRange);
    MinimumFirst(One<TbCityEscapeConfig>("TipsScaleRange"), c().TipsScaleRange);
    // The two ranges above belong to the config's one row; these belong to a level, so their place
    // carries the row's Id.
    for (const DocCityEscape& row : t_.TbCityEscape.DataList()) {
        MinimumFirst(At(t_.TbCityEscape, row.Id, "CurveDurationRange"), row.CurveDurationRange);
        MinimumFirst(At(t_.TbCityEscape, row.Id, "CurveIntervalRange"), row.CurveIntervalRange);
        MinimumFirst(At(t_.TbCityEscape, row.Id, "CurveCountRange"), row.CurveCountRange);
    }
}

// The siren never goes below 0.2; the police shadows between its interval and its retreat.
void Rules::Police() {
    // Both sides are floats, so a volume written as 0.2 in the source equals the limit and passes.
    if (c().PoliceVolume < 0.2f)
        Add(One<TbCityEscapeConfig>("PoliceVolume"), "is " + std::to_string(c().PoliceVolume) + "; the siren's loudest must be at least 0.2, its quietest");
    // An equal distance is reported as well: an interval of 20 needs a retreat above 20.
    if (!(c().PoliceRetreatDistance > c().PoliceInterval))
        Add(One<TbCityEscapeConfig>("PoliceRetreatDistance"), "is " + std::to_string(c().PoliceRetreatDistance) +
                                                                   "; the police must fall back further than its interval, " +
                                                                   std::to_string(c().PoliceInterval));
}

void Rules::Motion() {
    Positive("PlayerAccelerateTime", c().PlayerAccelerateTime, "the time to top speed");
    Positive("NpcAccelerateTime", c().NpcAccelerateTime, "the time to top speed");
    Positive("UnitSpeedMul", c().UnitSpeedMul, "the world units per speed unit");
    // Positive would be too weak here: it lets 0.5 through, which this limit of 1 reports.
    if (!(c().TipsShowDistance >= 1))
        Add(One<TbCityEscapeConfig>("TipsShowDistance"), "is " + std::to_string(c().TipsShowDistance) + "; the pointer's range counts whole units, at least 1");
}

// The finish is the distance of the level's time at top speed: no time, no chase.
void Rules::LevelTimes() {
    for (const DocCityEscape& row : t_.TbCityEscape.DataList())
        if (!(row.GameTime > 0))
            Add(At(t_.TbCityEscape, row.Id, "GameTime"), "is " + std::to_string(row.GameTime) + "; a chase level's time must be above 0");
}

// The result's place bonus multiplies BaseScore; the slot draws the chase's own columns.
void Rules::Result() {
    // A factor of 0 is allowed and an empty list passes; just negative factors and NaN are
    // reported.
    const std::vector<float>& mul = c().RankMulList;
    for (size_t i = 0; i < mul.size(); ++i)
        if (!(mul[i] >= 0))
            Add(One<TbCityEscapeConfig>("RankMulList"), "entry " + std::to_string(i) + " is " + std::to_string(mul[i]) +
                                                           "; a place bonus factor must be 0 or more");
    // Pointers to members let one loop read either column of a row while the name beside it goes
    // into the report.
    const std::pair<const char*, int32_t DocTigerMachine::*> columns[] = {
        {"EscapeWeight", &DocTigerMachine::EscapeWeight},
        {"EscapeAdWeight", &DocTigerMachine::EscapeAdWeight},
    };
    for (const auto& [field, column] : columns) {
        // Starts afresh for each column, because a weight in one does not help the other.
        // EscapeWeight 0, 5, 0 passes on its one positive row, while EscapeAdWeight 0, 0, 0 is
        // reported. A table without rows fails for both.
        bool any = false;
        for (const DocTigerMachine& row : t_.TbTigerMachine.DataList()) any = any || row.*column > 0;
        // No single row is at fault, so the place is built by hand with the file, the table and
        // the column, and the row left empty.
        if (!any)
            Add({(dir_ / (std::string(TbTigerMachine::AssetName) + ".json")).string(), std::string(TbTigerMachine::RegistryName), "", field},
                "no row has a weight above 0; the chase result's slot could not draw");
    }
}

} // namespace

// Expects tables that have already loaded, since the checks follow ids from one table to another.
void CheckEscapeTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.FeatureLevel();
    rules.Gears();
    rules.Meter();
    rules.Chain();
    // The name must match the list beside it: ChaseCars sees just the ids and uses the name for
    // the problem's place.
    rules.ChaseCars("NpcCarUnitList", tables.TbCityEscapeConfig.NpcCarUnitList);
    rules.ChaseCars("PedestrianCarUnitList", tables.TbCityEscapeConfig.PedestrianCarUnitList);
    rules.Lanes();
    rules.Ranges();
    rules.Police();
    rules.Motion();
    rules.LevelTimes();
    rules.Result();
}

} // namespace Quarvel::Tablegen
