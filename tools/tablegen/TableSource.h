#pragma once
#include "tables/Tables.h"
#include "tools/tablegen/RowChecks.h"
#include "tools/tablegen/SourceReport.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarvel::Tablegen {

// One table's source file on its way to a binary asset.
class ITableSource {
public:
    virtual ~ITableSource() = default;
    virtual std::string_view RegistryName() const = 0;
    virtual std::string_view AssetName() const = 0;

    // Reads the rows of a parsed source file ({"table": ..., "rows": [...]}).
    virtual void Parse(const nlohmann::json& doc, const std::string& file, SourceReport& report) = 0;
    virtual void AddKeys(KeyIndex& keys) const = 0;
    // Row count, duplicate keys, unique fields, chains and every field rule.
    virtual void Validate(const KeyIndex& keys, SourceReport& report) const = 0;
    // The table's rules across tables (TableRules.h), on the loaded set.
    virtual void CheckAcross(const Tables& tables, SourceReport& report) const = 0;
    // The asset: the row count, then the rows in their wire form.
    virtual std::vector<uint8_t> Write() const = 0;
};

using TableSources = std::vector<std::unique_ptr<ITableSource>>;

// The table sources are made in parts of the load order, each compiled in a file of its own
// (SourcesPart<N>.cpp), so that the row walks of the 74 tables compile in parallel.
inline constexpr size_t TableSourceParts = 6;
// Appends the sources of part `Part` in load order.
template <size_t Part>
void AddTableSources(TableSources& sources);

} // namespace Quarvel::Tablegen
