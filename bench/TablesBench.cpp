// Decoding all 74 table assets of the shipped data set from memory, as start-up does, and the
// lookups the game makes in them afterwards.
#include "support/TableAssets.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The assets the build wrote, read once, as the tests read them.
using TestSupport::ShippedAssets;

// The shipped tables, or null (and the benchmark skipped) when the data set does not load.
const Quarvel::Tables* LoadedTables(benchmark::State& state) {
    static const Quarvel::TablesLoadResult result = Quarvel::Tables::LoadFrom(ShippedAssets());
    if (!result) state.SkipWithError(("the data set does not load: " + result.error).c_str());
    return result.tables.get();
}

void DecodeAllTables(benchmark::State& state) {
    const auto& assets = ShippedAssets();
    int64_t bytes = 0;
    for (const auto& asset : assets) bytes += static_cast<int64_t>(asset.bytes.size());
    if (!LoadedTables(state)) return;
    for (auto _ : state) {
        Quarvel::TablesLoadResult result = Quarvel::Tables::LoadFrom(assets);
        benchmark::DoNotOptimize(result.tables.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["assets"] = static_cast<double>(assets.size());
    state.counters["asset_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DecodeAllTables)->Unit(benchmark::kMicrosecond);

// Every item id of the shipped data looked up by key, as the bag and the stores do.
void LookupItemById(benchmark::State& state) {
    const Quarvel::Tables* tables = LoadedTables(state);
    if (!tables) return;
    std::vector<int32_t> ids;
    for (const Quarvel::DocItem& row : tables->TbItem.DataList()) ids.push_back(row.Id);
    for (auto _ : state)
        for (int32_t id : ids) benchmark::DoNotOptimize(tables->TbItem.GetOrDefault(id));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(LookupItemById);

// Every localisation key of the shipped data looked up in English, as a label refresh does.
void LocalisedTextByKey(benchmark::State& state) {
    const Quarvel::Tables* tables = LoadedTables(state);
    if (!tables) return;
    std::vector<std::string> keys;
    for (const Quarvel::DocL10N& row : tables->TbL10N.DataList()) keys.push_back(row.Key);
    for (auto _ : state)
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(Quarvel::L10NHelper::GetValue(tables->TbL10N, Quarvel::LanguageType::English, key));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(LocalisedTextByKey);

} // namespace
