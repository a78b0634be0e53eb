/*
 * Checks the equipment data across tables: the list of base kinds, the base parts named by units,
 * the parts' bonuses and the run of levels in each kind. Each check adds its findings to the
 * shared report and carries on, so one pass can show several problems.
 */
#include "tools/tablegen/EquipmentTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/RowPlace.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quarvel::Tablegen {

namespace {

// Holds no state of its own beyond what the base class keeps, so the checks do not depend on one
// another and their order only sets the order of the findings.
class Rules : public CrossTableRules {
public:
    using CrossTableRules::CrossTableRules;

    void BaseList();
    void BaseParts();
    void Bonuses();
    void Levels();
};

void Rules::BaseList() {
    const SourcePlace place = One<TbItemConfig>("BaseEquipmentList");
    std::set<EquipmentType> seen;
    for (EquipmentType kind : t_.TbItemConfig.BaseEquipmentList) {
        // Global is caught before the duplicate test and never enters `seen`, so listing it twice
        // gives this same message twice. For Frame, Engine, Frame, the third entry is reported as
        // a repeat.
        if (kind == EquipmentType::Global) Add(place, "Global has no slot and is no base kind");
        else if (!seen.insert(kind).second) Add(place, "the base kind " + TableEnumText(kind) + " is listed twice");
    }
}

void Rules::BaseParts() {
    // Ties each unit column to the kind its part must have. The text is what the report shows as
    // the column, so it has to change together with the member beside it.
    const std::pair<const char*, std::pair<int32_t DocUnit::*, EquipmentType>> fields[] = {
        {"BaseFrame", {&DocUnit::BaseFrame, EquipmentType::Frame}},
        {"BaseEngine", {&DocUnit::BaseEngine, EquipmentType::Engine}},
        {"BaseRearWing", {&DocUnit::BaseRearWing, EquipmentType::RearWing}},
        {"BaseWheels", {&DocUnit::BaseWheels, EquipmentType::Wheels}},
        {"BaseRoof", {&DocUnit::BaseRoof, EquipmentType::Roof}},
        {"BaseExhaust", {&DocUnit::BaseExhaust, EquipmentType::Exhaust}},
        {"BaseSeat", {&DocUnit::BaseSeat, EquipmentType::CarSeat}},
        {"BaseDriver", {&DocUnit::BaseDriver, EquipmentType::Driver}},
    };
    for (const DocUnit& unit : t_.TbUnit.DataList()) {
        for (const auto& [name, field] : fields) {
            const int32_t id = unit.*field.first;
            // An id of 0 means the unit names no part here. An id without an equipment row is also
            // passed over below, as only a wrong kind is reported.
            if (id == 0) continue;
            const DocEquipment* part = t_.TbEquipment.GetOrDefault(id);
            if (part != nullptr && part->Type != field.second)
                Add(At(t_.TbUnit, unit.Id, name), "a base part is of the field's kind, " + TableEnumText(field.second));
        }
        // The part id doubles as the TbAnim key. This test stands apart from the kind test, so one
        // bad frame id can give two findings.
        if (unit.BaseFrame != 0 && t_.TbAnim.GetOrDefault(unit.BaseFrame) == nullptr)
            Add(At(t_.TbUnit, unit.Id, "BaseFrame"), "a base frame has a TbAnim row");
    }
    // Also covers frames that no unit uses as its base.
    for (const DocEquipment& part : t_.TbEquipment.DataList())
        if (part.Type == EquipmentType::Frame && t_.TbAnim.GetOrDefault(part.Id) == nullptr)
            Add(At(t_.TbEquipment, part.Id, "Id"), "a Frame part has a TbAnim row");
}

void Rules::Bonuses() {
    const std::pair<const char*, float DocEquipment::*> fields[] = {
        {"InComeMul", &DocEquipment::InComeMul}, {"Speed", &DocEquipment::Speed},
        {"AnimSpeed", &DocEquipment::AnimSpeed}, {"RaceSpeed", &DocEquipment::RaceSpeed}};
    // NaN compares false with everything, so the `< 0` test alone would let it through; isfinite
    // stops it along with infinity. A bonus of 0 passes.
    for (const DocEquipment& part : t_.TbEquipment.DataList())
        for (const auto& [name, field] : fields)
            if (!std::isfinite(part.*field) || part.*field < 0)
                Add(At(t_.TbEquipment, part.Id, name), "a part's bonus is a finite number, at least 0");
}

void Rules::Levels() {
    std::map<EquipmentType, std::set<int32_t>> levels;
    // Levels below 1 are left out, so a kind gets an entry only with at least one real level,
    // which keeps the read of the last element below valid.
    for (const DocEquipment& part : t_.TbEquipment.DataList())
        if (part.Level >= 1) levels[part.Type].insert(part.Level);
    for (const auto& [kind, have] : levels) {
        const int32_t top = *have.rbegin();
        // The set is sorted, so its last element is the top. With levels 1, 2 and 5, the top is 5
        // and levels 3 and 4 are each reported, with no row named because none exists.
        for (int32_t level = 1; level <= top; ++level)
            if (!have.contains(level))
                Add({(dir_ / "tbequipment.json").string(), "TbEquipment", "", "Level"},
                    "the kind " + TableEnumText(kind) + " has no part of level " + std::to_string(level) +
                        " below its top " + std::to_string(top));
    }
}

} // namespace

void CheckEquipmentTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.BaseList();
    rules.BaseParts();
    rules.Bonuses();
    rules.Levels();
}

} // namespace Quarvel::Tablegen
