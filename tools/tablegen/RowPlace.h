#pragma once
// The place of a loaded table's row, for the rules checked across tables.
#include "tools/tablegen/SourceReport.h"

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

} // namespace Quarvel::Tablegen
