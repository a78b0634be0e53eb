/*
 * Builds the whole set of tables from loaded assets. Create indexes the assets by name, the
 * constructor builds each table from its asset through Build, and ResolveAll then runs over the
 * finished tables. A failure inside a table is rethrown with its registry and asset names in
 * front, and LoadFrom turns table errors into a result with a message.
 */
#include "tables/Tables.h"

#include "tables/TableList.h"

#include <unordered_map>

namespace Quarvel {

namespace {

template <class T>
T Build(const Tables::Loader& loader) {
    const std::string asset(T::AssetName);
    std::optional<TableByteReader> reader = loader(asset);
    if (!reader) throw TableLoadError(std::string(T::RegistryName) + ": no table asset \"" + asset + "\"");
    try {
        return T(*reader);
    } catch (...) {
        RethrowTableError(std::string(T::RegistryName) + " (\"" + asset + "\"): ");
    }
}

} // namespace

#define KIV_BUILD_TABLE(Ns, Table) Table(Build<Ns::Table>(loader)),
// resolved_ must be declared after the tables in the class: members are initialised in declaration
// order, and ResolveAll reads every table.
Tables::Tables(const Loader& loader) : KIV_TABLE_LIST(KIV_BUILD_TABLE) resolved_(ResolveAll()) {}
#undef KIV_BUILD_TABLE

Tables::~Tables() = default;

bool Tables::ResolveAll() const {
    // No field names another table, so the pass only walks the rows; the registry is dropped after.
    TableRegistry registry;
    // All tables are registered before the first Resolve, so each one is given the full registry.
    ForEachTable(*this, [&](const auto& table) {
        registry.emplace(std::string(std::remove_cvref_t<decltype(table)>::RegistryName), &table);
    });
    ForEachTable(*this, [&](const auto& table) { table.Resolve(registry); });
    return true;
}

void Tables::TranslateText(const TextTranslator& translator) const {
    ForEachTable(*this, [&](const auto& table) { table.TranslateText(translator); });
}

std::unique_ptr<const Tables> Tables::Create(const std::vector<Platform::ResourceFile>& assets) {
    std::unordered_map<std::string, const Platform::ResourceFile*> byName;
    byName.reserve(assets.size());
    for (const Platform::ResourceFile& asset : assets)
        if (!byName.emplace(asset.name, &asset).second)
            throw TableLoadError("two table assets are named \"" + asset.name + "\"");
    Loader loader = [&](const std::string& name) -> std::optional<TableByteReader> {
        auto it = byName.find(name);
        if (it == byName.end()) return std::nullopt;
        return TableByteReader(it->second->bytes);
    };
    return std::make_unique<const Tables>(loader);
}

TablesLoadResult Tables::LoadFrom(const std::vector<Platform::ResourceFile>& assets) {
    try {
        // Only a TableError becomes a result; another exception, such as running out of memory
        // while indexing the assets, passes to the caller.
        return {Create(assets), {}};
    } catch (const TableError& e) {
        return {nullptr, e.what()};
    }
}

} // namespace Quarvel
