#include "tools/tablegen/AdTableRules.h"

#include "tables/Tables.h"

#include <string>

namespace Quarvel::Tablegen {

namespace {

// Every name becomes "<short name>_<name>": an empty one would name no placement or event of its
// own, only the prefix.
template <class Table, class Row>
void EveryNameSet(const Row& row, const std::filesystem::path& sourceDir, SourceReport& report) {
    const std::string file = (sourceDir / (std::string(Table::AssetName) + ".json")).string();
    Row::Fields().ForEach([&](const auto& field) {
        if ((row.*field.member).empty())
            report.Add({file, std::string(Table::RegistryName), "row 1", std::string(field.name)}, "must not be empty");
    });
}

// The store's two advert offers are made with row 1.
template <class Table>
void HoldsRowOne(const Table& table, const std::filesystem::path& sourceDir, SourceReport& report) {
    if (table.GetOrDefault(1) != nullptr) return;
    const std::string file = (sourceDir / (std::string(Table::AssetName) + ".json")).string();
    report.Add({file, std::string(Table::RegistryName), "row 1", "Id"}, "the store's offer is made with row 1, which is missing");
}

} // namespace

void CheckAdTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    EveryNameSet<TbAdEventConfig, DocAdEventConfig>(tables.TbAdEventConfig, sourceDir, report);
    EveryNameSet<TbDesignEventConfig, DocDesignEventConfig>(tables.TbDesignEventConfig, sourceDir, report);
    HoldsRowOne(tables.TbGemAd, sourceDir, report);
    HoldsRowOne(tables.TbPetrolAd, sourceDir, report);
}

} // namespace Quarvel::Tablegen
