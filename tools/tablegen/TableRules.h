#pragma once
// Rules that need more than one table: each table's hook sees the whole loaded set. They run once
// every source is valid on its own and the written assets load.
#include "tables/Tables.h"
#include "tools/tablegen/SourceReport.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quarvel::Tablegen {

// Puts a rule's problem at a row (by its index in file order) and field of the table's source.
class TableRuleReport {
public:
    TableRuleReport(SourceReport& report, std::string file, std::string_view table, const std::vector<std::string>& rows)
        : report_(report), file_(std::move(file)), table_(table), rows_(rows) {}

    void Row(size_t index, std::string_view field, const std::string& message);
    void Table(const std::string& message);

private:
    SourceReport& report_;
    std::string file_;
    std::string table_;
    const std::vector<std::string>& rows_;
};

// A table without rules across tables.
template <class Table>
void CheckTableRules(const Table&, const Tables&, TableRuleReport&) {}

// Every Equipment item has its TbEquipment row: the item is made with that row's level.
void CheckTableRules(const TbItem& table, const Tables& all, TableRuleReport& out);
// A prop row names an item of type Prop and a registered handler.
void CheckTableRules(const TbProp& table, const Tables& all, TableRuleReport& out);
// Two parts that merge make a car part: an Equipment item with its TbEquipment row.
void CheckTableRules(const TbMerge& table, const Tables& all, TableRuleReport& out);
// Every lowest part level a car can have finds its draw row, and the level it draws has a part.
void CheckTableRules(const TbMergeLevel& table, const Tables& all, TableRuleReport& out);
// An AI configuration names a registered AI handler.
void CheckTableRules(const TbUnitAI& table, const Tables& all, TableRuleReport& out);
// A skill action names a registered action class.
void CheckTableRules(const TbSkill& table, const Tables& all, TableRuleReport& out);
// The slot symbols: Index 0 to n-1 once each (the reel strips' picture order), and a SaiBi and a
// Score row, which the result windows' multiplier pays into.
void CheckTableRules(const TbTigerMachine& table, const Tables& all, TableRuleReport& out);
// A status effect names one of the handlers; a stop-attack effect lasts longer than 0 ms.
void CheckTableRules(const TbStatusEffect& table, const Tables& all, TableRuleReport& out);
// A quest's description takes the arguments the quest bar passes: {0}, and {1} for the merge kinds.
void CheckTableRules(const TbQuest& table, const Tables& all, TableRuleReport& out);

} // namespace Quarvel::Tablegen
