/*
 * Checks rules that span several merge tables and adds a problem to the report for each row or
 * field that breaks one. The entry point at the bottom builds one Rules object and runs its four
 * groups: the board's cell and group chains, two numeric limits of the configuration, the merge
 * lines between equipment levels, and the levels that draws ask for. The groups keep no results
 * for one another; they share only the tables, the source folder and the report held by the base
 * class. The chains are walked first within the board check, because its later steps rely on the
 * order they give.
 */
#include "tools/tablegen/MergeTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/RowPlace.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quarvel::Tablegen {

namespace {

class Rules : public CrossTableRules {
public:
    using CrossTableRules::CrossTableRules;

    void Board();
    void Costs();
    void MergeLines();
    void DrawLevels();

private:
    // The ids of a chain in order, stopping at a missing id or a loop (reported on its own).
    template <class Table>
    std::vector<int32_t> Chain(const Table& table, int32_t start) const {
        // An unknown start id gives an empty list. With rows linked 1, 2, 3 and back to 2, the
        // result is 1, 2, 3: the second insert of 2 fails and ends the walk, which would otherwise
        // never stop.
        std::vector<int32_t> ids;
        std::unordered_set<int32_t> seen;
        for (const auto* row = table.GetOrDefault(start); row != nullptr && seen.insert(row->Id).second;
             row = table.GetOrDefault(row->NextId))
            ids.push_back(row->Id);
        return ids;
    }
    // Reports each row the walk did not reach. When the chain breaks early, the rows behind the
    // break are reported here too, and with an empty chain that is the whole table.
    template <class Table>
    void OnChain(const Table& table, const std::vector<int32_t>& chain, const char* what) {
        const std::unordered_set<int32_t> on(chain.begin(), chain.end());
        for (const auto& row : table.DataList())
            if (!on.contains(row.Id)) Add(At(table, row.Id, "Id"), std::string("the ") + what + " is not on its chain");
    }
    template <class Table>
    void Prices(const Table& table) {
        for (const auto& row : table.DataList()) {
            const CurrencyType type = row.UnlockInfo.Currency.Type;
            if (type != CurrencyType::Money && type != CurrencyType::None)
                Add(At(table, row.Id, "UnlockInfo.Currency.Type"), "an unlock is priced in money or not at all");
        }
    }
    // A linear search through the configured list. Both the merge lines and the draw levels are
    // checked against this list, so changing it changes what each of them covers.
    bool IsBaseKind(EquipmentType type) const {
        for (EquipmentType base : t_.TbItemConfig.BaseEquipmentList)
            if (base == type) return true;
        return false;
    }
};

// Every id in the two lists comes from a row the walk found, which is why Get is used on them
// below, while a cell's GroupId, which may name no row, goes through GetOrDefault or the position
// map.
void Rules::Board() {
    const DocMergeConfig& config = t_.TbMergeConfig;
    const std::vector<int32_t> cells = Chain(t_.TbMergeGrid, config.MergeGridStartId);
    const std::vector<int32_t> groups = Chain(t_.TbMergeGridGroup, config.MergeGridGroupStartId);
    OnChain(t_.TbMergeGrid, cells, "cell");
    OnChain(t_.TbMergeGridGroup, groups, "group");
    Prices(t_.TbMergeGrid);
    Prices(t_.TbMergeGridGroup);

    // Maps a group id to its position on the chain, so that cells can be compared by chain order
    // rather than by id.
    std::unordered_map<int32_t, size_t> groupAt;
    for (size_t i = 0; i < groups.size(); ++i) {
        groupAt[groups[i]] = i;
        // For groups chained 10, 20, 30 the expected predecessors are 0, 10 and 20; 0 stands for
        // no predecessor.
        const int32_t expected = i == 0 ? 0 : groups[i - 1];
        if (t_.TbMergeGridGroup.Get(groups[i]).UnlockInfo.PreUnlockId != expected)
            Add(At(t_.TbMergeGridGroup, groups[i], "UnlockInfo.PreUnlockId"),
                "a group names its predecessor on the chain, " + std::to_string(expected));
    }
    // The emptiness test must come first, since front() on an empty vector is undefined.
    if (!cells.empty() && !t_.TbMergeGrid.Get(cells.front()).UnlockInfo.AutoUnlock)
        Add(At(t_.TbMergeGrid, cells.front(), "UnlockInfo.AutoUnlock"), "the first cell of the chain opens automatically");
    // Set at the first cell that does not open automatically and never cleared, so every automatic
    // cell after it is reported.
    bool lockedSeen = false;
    size_t lastGroup = 0;
    for (int32_t id : cells) {
        const DocMergeGrid& row = t_.TbMergeGrid.Get(id);
        if (row.UnlockInfo.AutoUnlock) {
            if (lockedSeen) Add(At(t_.TbMergeGrid, id, "UnlockInfo.AutoUnlock"), "automatic cells come first on the chain");
            const DocMergeGridGroup* group = t_.TbMergeGridGroup.GetOrDefault(row.GroupId);
            if (group != nullptr && !group->UnlockInfo.AutoUnlock)
                Add(At(t_.TbMergeGrid, id, "GroupId"), "an automatic cell lies in an automatic group");
        } else {
            lockedSeen = true;
        }
        auto at = groupAt.find(row.GroupId);
        // A group that is missing or off the chain has no position, so the cell takes no part in
        // the order check and leaves lastGroup as it was.
        if (at == groupAt.end()) continue;
        if (at->second < lastGroup)
            Add(At(t_.TbMergeGrid, id, "GroupId"), "the cells follow the groups in the order of the group chain");
        // Keeps the furthest position reached instead of the latest one. For cells in groups at
        // positions 0, 2, 1, 1 both of the last two are reported, because the mark stays at 2.
        lastGroup = std::max(lastGroup, at->second);
    }
}

void Rules::Costs() {
    // The signs of the costs and their factors are field rules of the row.
    const DocMergeConfig& c = t_.TbMergeConfig;
    // The negated form also rejects a NaN, for which both comparisons are false. A share of 0
    // passes and a share of 1 is reported.
    if (!(c.RecycleMul >= 0 && c.RecycleMul < 1)) Add(One<TbMergeConfig>("RecycleMul"), "the recycle share lies in [0, 1)");
    if (c.NewLevelItemRewardCount < 1)
        Add(One<TbMergeConfig>("NewLevelItemRewardCount"), "a claim upgrades at least 1 cell");
}

void Rules::MergeLines() {
    std::map<EquipmentType, int32_t> top; // the highest level of each kind
    // A kind seen for the first time starts at 0 through operator[]. All parts must be counted
    // before the check for missing merge rows below compares levels with the top.
    for (const DocEquipment& part : t_.TbEquipment.DataList())
        top[part.Type] = std::max(top[part.Type], part.Level);
    std::set<EquipmentType> kindsWithLines;
    for (const DocMerge& row : t_.TbMerge.DataList()) {
        const DocEquipment* part = t_.TbEquipment.GetOrDefault(row.Id);
        if (part == nullptr) {
            Add(At(t_.TbMerge, row.Id, "Id"), "a merged id has an equipment row");
            continue;
        }
        // The kind counts as having a line as soon as one of its parts has a merge row, even if
        // that row names no result.
        kindsWithLines.insert(part->Type);
        // A result of 0 marks a part that merges into nothing, so there is no row to look up.
        if (row.MergeItemId == 0) continue;
        // A level 3 part must lead to a level 4 part of the same kind; another kind, the same
        // level or a jump to level 5 is reported.
        const DocEquipment* result = t_.TbEquipment.GetOrDefault(row.MergeItemId);
        if (result == nullptr) Add(At(t_.TbMerge, row.Id, "MergeItemId"), "a merge result has an equipment row");
        else if (result->Type != part->Type || result->Level != part->Level + 1)
            Add(At(t_.TbMerge, row.Id, "MergeItemId"), "a merge result is its part's kind one level up");
    }
    // For a base kind whose top is level 5, levels 1 to 4 each need a merge row and level 5 does
    // not.
    for (const DocEquipment& part : t_.TbEquipment.DataList())
        // Level 0 is a look (an empty slot, a garage body) that no draw makes and nothing merges.
        if (IsBaseKind(part.Type) && part.Level >= 1 && part.Level < top[part.Type] &&
            t_.TbMerge.GetOrDefault(part.Id) == nullptr)
            Add(At(t_.TbEquipment, part.Id, "Id"), "a base part below its kind's top has a TbMerge row");
    for (EquipmentType kind : t_.TbItemConfig.BaseEquipmentList)
        if (!kindsWithLines.contains(kind))
            Add(One<TbItemConfig>("BaseEquipmentList"), "the base kind " + TableEnumText(kind) + " has no merge line");
}

void Rules::DrawLevels() {
    const auto& rows = t_.TbMergeLevel.DataList();
    bool low = false;
    for (const DocMergeLevel& row : rows) low = low || row.Level <= 1;
    // The loop below dereferences the row it picks without a null test. A row at level 1 or below
    // matches every m from 1 up, so returning here when there is none keeps that pointer set.
    if (!low) {
        Add({(dir_ / "tbmergelevel.json").string(), "TbMergeLevel", "", "Level"}, "a row applies at level 1 or below");
        return;
    }
    std::set<int32_t> baseLevels;
    // Stays 0 when no base part exists, and the loop over car levels then does not run.
    int32_t highest = 0;
    for (const DocEquipment& part : t_.TbEquipment.DataList())
        if (IsBaseKind(part.Type)) {
            baseLevels.insert(part.Level);
            highest = std::max(highest, part.Level);
        }
    for (int32_t m = 1; m <= highest; ++m) {
        const DocMergeLevel* used = nullptr;
        // The last matching row in table order wins, not the one with the highest Level, so the
        // result depends on how the rows are ordered.
        for (const DocMergeLevel& row : rows)
            if (row.Level <= m) used = &row;
        // The condition is an offset from the car's level, held at 1 or more: level 6 with -3
        // draws level 3, and level 2 with -3 draws level 1. A positive offset near the highest
        // level can ask for a level no base part has, which is reported.
        const int32_t level = std::max(m + used->ItemCondition, 1);
        if (!baseLevels.contains(level))
            Add(At(t_.TbMergeLevel, used->Level, "ItemCondition"),
                "a car at level " + std::to_string(m) + " draws level " + std::to_string(level) + ", which has no base parts");
    }
}

} // namespace

void CheckMergeTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.Board();
    rules.Costs();
    rules.MergeLines();
    rules.DrawLevels();
}

} // namespace Quarvel::Tablegen
