/*
 * Holds the rules that compare a table with other loaded tables or with the lists of registered
 * handler names. Each CheckTableRules overload serves one table type; a table without its own
 * overload falls to the empty template in the header. A hook walks its rows in file order and
 * passes the row index to TableRuleReport, which turns it into the row's text and hands the line
 * to the shared SourceReport. Problems that belong to no single row go through Table instead.
 */
#include "tools/tablegen/TableRules.h"

#include "tables/TextPlaceholders.h"

#include "tools/tablegen/PropHandlerNames.h"
#include "tools/tablegen/UnitHandlerNames.h"

#include <algorithm>
#include <set>

namespace Quarvel::Tablegen {

void TableRuleReport::Row(size_t index, std::string_view field, const std::string& message) {
    // An index beyond the row texts leaves the row part empty, so the message still comes out with
    // its file, table and field.
    report_.Add({file_, table_, index < rows_.size() ? rows_[index] : "", std::string(field)}, message);
}

void TableRuleReport::Table(const std::string& message) { report_.Add({file_, table_, "", ""}, message); }

namespace {

// Joins the names in array order for a message: "A" and "B" give "A, B", an empty array gives
// "none".
template <size_t N>
std::string Listed(const std::array<std::string_view, N>& names) {
    if (names.empty()) return "none";
    std::string text;
    for (std::string_view name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

std::string KnownHandlers() { return Listed(PropHandlerNames); }

template <size_t N>
bool IsListed(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsBaseType(const Tables& all, EquipmentType type) {
    const auto& base = all.TbItemConfig.BaseEquipmentList;
    return std::find(base.begin(), base.end(), type) != base.end();
}

// The levels of the parts that fit a base slot.
std::set<int32_t> BasePartLevels(const Tables& all) {
    // A set, so a level shared by many parts counts once, and callers walk the levels from low to
    // high.
    std::set<int32_t> levels;
    for (const DocEquipment& part : all.TbEquipment.DataList())
        if (IsBaseType(all, part.Type)) levels.insert(part.Level);
    return levels;
}

} // namespace

void CheckTableRules(const TbItem& table, const Tables& all, TableRuleReport& out) {
    const auto& rows = table.DataList();
    // Checks one direction only: a TbEquipment row without an Equipment item is not reported here.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Type == ItemType::Equipment && all.TbEquipment.GetOrDefault(rows[i].Id) == nullptr)
            out.Row(i, "Type", "an Equipment item needs its row in TbEquipment (its slot and level), and there is none");
}

void CheckTableRules(const TbProp& table, const Tables& all, TableRuleReport& out) {
    const auto& rows = table.DataList();
    for (size_t i = 0; i < rows.size(); ++i) {
        const DocItem* item = all.TbItem.GetOrDefault(rows[i].Id);
        // A missing item is passed over, but the row's script is still checked below.
        if (item != nullptr && item->Type != ItemType::Prop)
            out.Row(i, "Id", "item " + std::to_string(rows[i].Id) + " is of type " + TableEnumText(item->Type) +
                                 ", not Prop: the bag never holds it as a prop");
        if (!IsListed(PropHandlerNames, rows[i].Script))
            out.Row(i, "Script", "no prop handler is registered as \"" + rows[i].Script + "\" (there is " +
                                     KnownHandlers() + "): the prop could never be used");
    }
}

void CheckTableRules(const TbMerge& table, const Tables& all, TableRuleReport& out) {
    const auto& rows = table.DataList();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t result = rows[i].MergeItemId;
        // If row 5 merges into 6 and this table has no row 6, row 5 is passed over; with a row 6,
        // item 6 must be a car part.
        if (table.GetOrDefault(result) == nullptr) continue; // the last part of a line: it does not merge
        const DocItem* item = all.TbItem.GetOrDefault(result);
        if (item == nullptr || item->Type != ItemType::Equipment || all.TbEquipment.GetOrDefault(result) == nullptr)
            out.Row(i, "MergeItemId", "two parts merge into item " + std::to_string(result) +
                                          ", which is not a car part with a row in TbItem and in TbEquipment");
    }
}

void CheckTableRules(const TbMergeLevel& table, const Tables& all, TableRuleReport& out) {
    const auto& rows = table.DataList();
    const std::set<int32_t> partLevels = BasePartLevels(all);
    // A car's lowest level is that of one of its base parts, or 1 while a base slot is empty.
    std::set<int32_t> lowest{1};
    // Levels below 1 count as 1. Part levels 0, 2 and 5 give the lowest levels 1, 2 and 5 to test.
    for (int32_t level : partLevels) lowest.insert(std::max(level, 1));
    std::set<size_t> reported;
    for (int32_t m : lowest) {
        // The row count stands for "no row found", as no index can reach it.
        size_t used = rows.size();
        // The loop runs to the end without a break. With row Levels 1, 5, 3 and m = 6 all three
        // match and the third row is used, although the second has the higher Level.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Level <= m) used = i; // the last row in file order applies
        if (used == rows.size()) {
            out.Table("a car whose lowest part level is " + std::to_string(m) +
                      " finds no row: a draw needs a row whose Level is at most " + std::to_string(m));
            continue;
        }
        // ItemCondition is an offset to the car's lowest level, and the result is held at 1 or
        // more: 4 with -2 draws level 2, 1 with -2 gives -1 and draws level 1.
        const int32_t drawn = std::max(m + rows[used].ItemCondition, 1);
        // A row is reported once, for the smallest m that fails, since lowest is walked upwards.
        // The insert runs only when the level is missing, so a row that passed for one m can still
        // be reported for a later one.
        if (!partLevels.contains(drawn) && reported.insert(used).second)
            out.Row(used, "ItemCondition",
                    "a car whose lowest part level is " + std::to_string(m) + " draws a part of level " +
                        std::to_string(drawn) + ", and no part of a base slot (BaseEquipmentList) has that level");
    }
}

} // namespace Quarvel::Tablegen

namespace Quarvel::Tablegen {

void CheckTableRules(const TbUnitAI& table, const Tables&, TableRuleReport& out) {
    const auto& rows = table.DataList();
    for (size_t i = 0; i < rows.size(); ++i)
        for (const DocUnitAIConfig& config : rows[i].Configs)
            if (!IsListed(UnitAIHandlerNames, config.Name))
                out.Row(i, "Configs", "configuration " + std::to_string(config.Id) + " names \"" + config.Name +
                                          "\", which is no registered AI handler (there is " + Listed(UnitAIHandlerNames) +
                                          "): the unit's AI would fail to load");
}

void CheckTableRules(const TbSkill& table, const Tables&, TableRuleReport& out) {
    const auto& rows = table.DataList();
    for (size_t i = 0; i < rows.size(); ++i)
        for (const DocSkillAction& action : rows[i].Actions)
            if (!IsListed(SkillActionNames, action.Name))
                out.Row(i, "Actions", "action " + std::to_string(action.Id) + " names \"" + action.Name +
                                          "\", which is no registered skill action (there is " + Listed(SkillActionNames) +
                                          "): the skill would fail to load");
}

void CheckTableRules(const TbStatusEffect& table, const Tables&, TableRuleReport& out) {
    const auto& rows = table.DataList();
    for (size_t i = 0; i < rows.size(); ++i) {
        const DocStatusEffect& row = rows[i];
        if (!IsListed(StatusEffectHandlerNames, row.HandleName))
            out.Row(i, "HandleName", "no status-effect handler is registered as \"" + row.HandleName + "\" (there is " +
                                         Listed(StatusEffectHandlerNames) + "): the effect would have no handler");
        // The empty test must come before Params[0] is read. Other handlers' parameters are not
        // checked here.
        if (row.HandleName == "SE_StopAttack" && (row.Params.empty() || row.Params[0] <= 0))
            out.Row(i, "Params", "a SE_StopAttack effect takes its duration in ms from its first parameter, which must be above 0");
    }
}

void CheckTableRules(const TbTigerMachine& table, const Tables&, TableRuleReport& out) {
    const auto& rows = table.DataList();
    const auto count = static_cast<int32_t>(rows.size());
    std::set<int32_t> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t index = rows[i].Index;
        // An Index out of range is not added to seen. When n rows all pass both tests, they hold n
        // different values from 0 to n-1, so none is missing. With three rows, 0, 2, 2 reports the
        // last row and 3 would be out of range.
        if (index < 0 || index >= count)
            out.Row(i, "Index", "must be 0 to " + std::to_string(count - 1) + " (one strip picture a row), is " + std::to_string(index));
        else if (!seen.insert(index).second)
            out.Row(i, "Index", "Index " + std::to_string(index) + " is an earlier row's: each strip picture has one row");
    }
    // Tested on the whole table, so an empty table gets a message for each of the two types.
    for (TigerRewardType type : {TigerRewardType::SaiBi, TigerRewardType::Score}) {
        const bool found = std::any_of(rows.begin(), rows.end(), [type](const DocTigerMachine& r) { return r.RewardType == type; });
        if (!found) out.Table("no row of RewardType " + TableEnumText(type) + ": the multiplier symbol pays into one");
    }
}

void CheckTableRules(const TbQuest& table, const Tables& all, TableRuleReport& out) {
    const auto& rows = table.DataList();
    for (size_t i = 0; i < rows.size(); ++i) {
        const DocQuest& row = rows[i];
        const DocL10N* text = all.TbL10N.GetOrDefault(row.Info);
        if (text == nullptr) continue; // the key itself is checked with the row
        const bool merge = row.Type == QuestType::MergeBody || row.Type == QuestType::MergeEngine || row.Type == QuestType::MergeWheel;
        // The sets must match exactly: a MergeBody text with only {0} is reported, and so is
        // another quest's text with {0} and {1}. Order and repeats in the text make no difference.
        const std::set<long> wanted = merge ? std::set<long>{0, 1} : std::set<long>{0};
        const PlaceholderScan scan = ScanPlaceholders(text->EN);
        // A text that the scan itself finds a problem in is left out, as its indices are no basis
        // for a comparison. Only the English text is compared.
        if (scan.problem.empty() && scan.indices != wanted)
            out.Row(i, "Info", "the English text of \"" + row.Info + "\" has " + IndicesText(scan.indices) + ", a " +
                                   TableEnumText(row.Type) + " quest's description takes " + IndicesText(wanted));
    }
}

} // namespace Quarvel::Tablegen
