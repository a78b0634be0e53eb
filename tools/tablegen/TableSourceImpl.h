/*
 * Carries the rows of one table from parsed JSON to a binary asset: Parse turns them into typed
 * rows with a label each, Validate and CheckAcross report problems against those labels, and Write
 * serialises the rows. Parse has to run first, because the other row methods work on what it
 * stored. Whether a table has a key is settled at compile time and chooses between the key checks
 * and the one-row rule. AddTableSources then makes one source per table type for a slice of the
 * load order.
 */
#pragma once
// The source of one table class; included by the per-area files that instantiate it.
#include "tables/TableByteWriter.h"
#include "tables/TableList.h"
#include "tools/tablegen/TableRules.h"
#include "tools/tablegen/TableSource.h"

#include <map>
#include <optional>

namespace Quarvel::Tablegen {

// A table without a KeyMember is treated as a one-row table throughout this class.
template <class Table>
concept KeyedTableClass = requires { Table::KeyMember; };

// Chains need this: an int32_t field can only be looked up among integer keys.
template <class Table>
concept IntKeyedTable = KeyedTableClass<Table> && std::is_integral_v<typename Table::KeyType>;

template <class Table>
class TableSource final : public ITableSource {
public:
    using Row = typename Table::RowType;

    std::string_view RegistryName() const override { return Table::RegistryName; }
    std::string_view AssetName() const override { return Table::AssetName; }

    void Parse(const nlohmann::json& doc, const std::string& file, SourceReport& report) override {
        // Set before the first Place call, which copies file_ into the place it builds.
        file_ = file;
        JsonContext ctx{report, Place({}, {})};
        if (!doc.is_object()) return ctx.Problem("expected an object with \"table\" and \"rows\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "table" && it.key() != "rows" && it.key() != "comment")
                ctx.Problem("unknown key \"" + it.key() + "\" (a source has \"table\", \"rows\" and \"comment\")");
        auto table = doc.find("table");
        // The is_string test must come before get, which throws on another JSON type. A wrong name
        // is reported, but the rows are still read so that their problems show in the same run.
        if (table == doc.end() || !table->is_string() || table->get<std::string>() != Table::RegistryName)
            ctx.Problem("\"table\" must be \"" + std::string(Table::RegistryName) + "\"");
        auto rows = doc.find("rows");
        if (rows == doc.end() || !rows->is_array()) return ctx.Problem("\"rows\" must be a list of rows");
        // Rows are appended, not replaced, so a source object is meant to parse one document.
        rows_.reserve(rows->size());
        for (size_t i = 0; i < rows->size(); ++i) {
            // The context moves to the row before it is read, so problems found inside RowFromJson
            // carry that row's label.
            ctx.place = Place(i, &(*rows)[i]);
            rows_.push_back(RowFromJson<Row>((*rows)[i], ctx));
            labels_.push_back(ctx.place.row);
        }
    }

    void AddKeys(KeyIndex& keys) const override {
        if constexpr (KeyedTableClass<Table>) {
            // Taken before the loop, so a keyed table with no rows still gets an entry, with an
            // empty set.
            KeySet& set = keys[std::string(Table::RegistryName)];
            for (const Row& row : rows_) {
                const auto& key = row.*Table::KeyMember;
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(key)>, std::string>) set.texts.insert(key);
                else set.ints.insert(key);
            }
        }
    }

    void Validate(const KeyIndex& keys, SourceReport& report) const override {
        if constexpr (!KeyedTableClass<Table>) {
            // Zero rows fail here too, which is also what a Parse that returned early leaves
            // behind.
            if (rows_.size() != 1)
                report.Add(Place({}, {}), "a one-row table needs exactly 1 row, found " + std::to_string(rows_.size()));
        } else {
            CheckUnique(Table::KeyName, Table::KeyMember, report, "key");
        }
        Row::Fields().ForEach([&](const auto& field) {
            if (field.rules.unique) CheckUnique(field.name, field.member, report, "value");
            using Value = typename std::remove_cvref_t<decltype(field)>::ValueType;
            // The test is at compile time because CheckChain looks the field's value up as an
            // integer; a chain rule on a field of another type has no effect here.
            if constexpr (std::is_same_v<Value, int32_t>)
                if (field.rules.chain) CheckChain(field, report);
        });
        for (size_t i = 0; i < rows_.size(); ++i) {
            CheckContext ctx{{report, RowPlace(i)}, keys, std::string(Table::RegistryName)};
            CheckRow(rows_[i], ctx);
        }
    }

    void CheckAcross(const Tables& tables, SourceReport& report) const override {
        const Table* table = nullptr;
        // Finds this source's table in the set by its type, so Table must be the type of one of
        // the TableMembers; the pointer is used below without a test.
        TableMembers.ForEach([&](auto member) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(tables.*member)>, Table>) table = &(tables.*member);
        });
        TableRuleReport out(report, file_, Table::RegistryName, labels_);
        CheckTableRules(*table, tables, out);
    }

    std::vector<uint8_t> Write() const override {
        TableByteWriter writer;
        writer.WriteRows(rows_);
        return writer.Take();
    }

private:
    // "row 3 (Id 5)" for keyed tables, "row 1" for one-row tables; rows count from 1.
    SourcePlace Place(std::optional<size_t> index, const nlohmann::json* row) const {
        SourcePlace place{file_, std::string(Table::RegistryName), {}, {}};
        if (!index) return place;
        place.row = "row " + std::to_string(*index + 1);
        if constexpr (KeyedTableClass<Table>) {
            if (row && row->is_object()) {
                auto key = row->find(std::string(Table::KeyName));
                // dump writes the key as JSON, so a text key keeps its quotes in the label and a
                // malformed key can still be shown.
                if (key != row->end()) place.row += " (" + std::string(Table::KeyName) + " " + key->dump() + ")";
            }
        }
        return place;
    }

    // A parsed row's place, with the label Parse gave it.
    SourcePlace RowPlace(size_t index, std::string_view field = {}) const {
        return {file_, std::string(Table::RegistryName), labels_[index], std::string(field)};
    }

    template <class M>
    void CheckUnique(std::string_view name, M member, SourceReport& report, const char* what) const {
        // Values are compared by their codec text, which lets one map serve every field type. The
        // map keeps the first row of each value, so with the same key in rows 2, 4 and 7, rows 4
        // and 7 are both reported as clashing with row 2.
        std::map<std::string, size_t> seen;
        for (size_t i = 0; i < rows_.size(); ++i) {
            std::string text;
            RowCodec::AppendText(text, rows_[i].*member);
            auto [it, fresh] = seen.emplace(text, i);
            if (!fresh) {
                report.Add(RowPlace(i, name),
                           "the " + std::string(what) + " " + text + " is already used by " + labels_[it->second]);
            }
        }
    }

    // Follows NextId from every row; a walk that comes back to a row it passed loops for ever.
    template <class F>
    void CheckChain(const F& field, SourceReport& report) const {
        if constexpr (IntKeyedTable<Table>) {
            std::unordered_map<int64_t, size_t> byKey;
            // With duplicate keys emplace keeps the first row, so a chain goes on through that
            // one.
            for (size_t i = 0; i < rows_.size(); ++i) byKey.emplace(rows_[i].*Table::KeyMember, i);
            std::vector<int> state(rows_.size(), 0); // 0 unseen, 1 on the current walk, 2 done
            for (size_t start = 0; start < rows_.size(); ++start) {
                std::vector<size_t> walk;
                size_t at = start;
                // Stops at a row already seen or at a link that matches no key, which is the
                // normal end of a chain. No row is entered twice, so the work stays linear in the
                // number of rows.
                while (state[at] == 0) {
                    state[at] = 1;
                    walk.push_back(at);
                    auto next = byKey.find(rows_[at].*(field.member));
                    if (next == byKey.end()) break;
                    at = next->second;
                }
                // State 1 alone does not prove a loop, since a chain that ended normally also
                // stops on its own last row; the last link must lead to an existing key as well. A
                // walk that runs into rows of an earlier walk stops at state 2, so a loop is
                // reported once.
                if (state[at] == 1 && !walk.empty() && byKey.contains(rows_[walk.back()].*(field.member))) {
                    std::string path;
                    bool inLoop = false;
                    // Rows that merely lead into the loop are left out. With links 1 to 2, 2 to 3
                    // and 3 to 2, the walk stops at row 2 and the path reads "2 -> 3 -> 2",
                    // reported on the row with key 3.
                    for (size_t i : walk) {
                        inLoop = inLoop || i == at;
                        if (inLoop) path += std::to_string(rows_[i].*Table::KeyMember) + " -> ";
                    }
                    path += std::to_string(rows_[at].*Table::KeyMember);
                    report.Add(RowPlace(walk.back(), field.name), "the chain loops: " + path);
                }
                for (size_t i : walk) state[i] = 2;
            }
        }
    }

    std::string file_;
    std::vector<Row> rows_;
    // Parallel to rows_: labels_[i] names rows_[i] in messages.
    std::vector<std::string> labels_;
};

template <size_t Part>
void AddTableSources(TableSources& sources) {
    // Multiplying before dividing spreads the remainder: 74 tables in 6 parts give bounds 0, 12,
    // 24, 37, 49, 61 and 74. Each part ends where the next begins, so no table is skipped or made
    // twice.
    constexpr size_t begin = Part * TableTypes::Count / TableSourceParts;
    constexpr size_t end = (Part + 1) * TableTypes::Count / TableSourceParts;
    [&]<size_t... I>(std::index_sequence<I...>) {
        (sources.push_back(std::make_unique<TableSource<TableTypeAt<begin + I>>>()), ...);
    }(std::make_index_sequence<end - begin>{});
}

} // namespace Quarvel::Tablegen
