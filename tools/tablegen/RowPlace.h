#pragma once
// The place of a loaded table's row, for the rules checked across tables.
#include "tools/tablegen/SourceReport.h"

namespace Quarvel {
class Tables;
}

#include <cstdint>
#include <filesystem>
#include <string>

namespace Quarvel::Tablegen {

// The row of `key` in the table's source file ("row 3 (Id 5)"); no row text for a key it lacks.
template <class Table>
SourcePlace RowPlace(const std::filesystem::path& dir, const Table& table, int32_t key, const char* field) {
    SourcePlace place{(dir / (std::string(Table::AssetName) + ".json")).string(), std::string(Table::RegistryName), "", field};
    const auto& rows = table.DataList();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].*Table::KeyMember == key)
            place.row = "row " + std::to_string(i + 1) + " (" + std::string(Table::KeyName) + " " + std::to_string(key) + ")";
    return place;
}

// What a set of rules across the loaded tables shares: the tables, the source folder and the
// report, with the places of rows and of one-row tables.
class CrossTableRules {
public:
    CrossTableRules(const Tables& tables, const std::filesystem::path& dir, SourceReport& report)
        : t_(tables), dir_(dir), report_(report) {}

protected:
    template <class Table>
    SourcePlace At(const Table& table, int32_t key, const char* field) const {
        return RowPlace(dir_, table, key, field);
    }
    template <class Table>
    SourcePlace One(const char* field) const {
        return {(dir_ / (std::string(Table::AssetName) + ".json")).string(), std::string(Table::RegistryName), "row 1", field};
    }
    void Add(const SourcePlace& place, const std::string& message) { report_.Add(place, message); }

    const Tables& t_;
    std::filesystem::path dir_;
    SourceReport& report_;
};

} // namespace Quarvel::Tablegen
