// Decoding all 74 table assets of the shipped data set from memory, as start-up does, and the
// lookups the game makes in them afterwards; each beside a real virtual call measured in the same
// run.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"
#include "support/TableAssets.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"

#include <string>
#include <vector>

using BenchSupport::Side;
using BenchSupport::Stopwatch;

namespace {

// The assets the build wrote, read once, as the tests read them.
using TestSupport::ShippedAssets;

// The shipped tables, or null (and the benchmark skipped) when the data set does not load.
const Quarvel::Tables* LoadedTables(benchmark::State& state) {
    static const Quarvel::TablesLoadResult result = Quarvel::Tables::LoadFrom(ShippedAssets());
    if (!result) state.SkipWithError(("the data set does not load: " + result.error).c_str());
    return result.tables.get();
}

// Lookups per round: the shipped tables hold a few dozen rows, too few to time one pass alone.
constexpr size_t LookupsPerRound = 2000;

size_t PassesPerRound(size_t rows) { return rows == 0 ? 1 : (LookupsPerRound + rows - 1) / rows; }

void Compare(benchmark::State& state, const Side& figure, const char* label) {
    BenchSupport::CompareWithVirtualCall(state, figure);
    state.SetLabel(label);
}

void BM_DecodeAllTables(benchmark::State& state) {
    const auto& assets = ShippedAssets();
    if (!LoadedTables(state)) return;
    int64_t bytes = 0;
    for (const auto& asset : assets) bytes += static_cast<int64_t>(asset.bytes.size());
    Side decode{[&assets](Stopwatch& watch) {
                    watch.Start();
                    Quarvel::TablesLoadResult result = Quarvel::Tables::LoadFrom(assets);
                    benchmark::DoNotOptimize(result.tables.get());
                    result = {};
                    watch.Stop();
                },
                static_cast<double>(bytes)};
    Compare(state, decode, "per asset byte; anchor: a virtual call");
    state.counters["assets"] = static_cast<double>(assets.size());
    state.counters["asset_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DecodeAllTables)->UseManualTime();

// Every item id of the shipped data looked up by key, as the bag and the stores do.
void BM_LookupItemById(benchmark::State& state) {
    const Quarvel::Tables* tables = LoadedTables(state);
    if (!tables) return;
    std::vector<int32_t> ids;
    for (const Quarvel::DocItem& row : tables->TbItem.DataList()) ids.push_back(row.Id);
    size_t passes = PassesPerRound(ids.size());
    Side lookups{[tables, &ids, passes](Stopwatch& watch) {
                     watch.Start();
                     for (size_t pass = 0; pass < passes; ++pass)
                         for (int32_t id : ids) benchmark::DoNotOptimize(tables->TbItem.GetOrDefault(id));
                     watch.Stop();
                 },
                 static_cast<double>(passes * ids.size())};
    Compare(state, lookups, "per lookup; anchor: a virtual call");
}
BENCHMARK(BM_LookupItemById)->UseManualTime();

// Every localisation key of the shipped data looked up in English, as a label refresh does.
void BM_LocalisedTextByKey(benchmark::State& state) {
    const Quarvel::Tables* tables = LoadedTables(state);
    if (!tables) return;
    std::vector<std::string> keys;
    for (const Quarvel::DocL10N& row : tables->TbL10N.DataList()) keys.push_back(row.Key);
    size_t passes = PassesPerRound(keys.size());
    Side lookups{[tables, &keys, passes](Stopwatch& watch) {
                     watch.Start();
                     for (size_t pass = 0; pass < passes; ++pass)
                         for (const std::string& key : keys)
                             benchmark::DoNotOptimize(
                                 Quarvel::L10NHelper::GetValue(tables->TbL10N, Quarvel::LanguageType::English, key));
                     watch.Stop();
                 },
                 static_cast<double>(passes * keys.size())};
    Compare(state, lookups, "per lookup; anchor: a virtual call");
}
BENCHMARK(BM_LocalisedTextByKey)->UseManualTime();

} // namespace
