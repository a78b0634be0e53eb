// Decoding all 74 table assets of the shipped data set from memory, as start-up does.
#include "platform/ResourceFolder.h"
#include "tables/Tables.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::vector<Platform::ResourceFile>& Assets() {
    static const std::vector<Platform::ResourceFile> assets = [] {
        const char* dir = std::getenv("VORLANE_DATA");
        // Run from the build folder: <build>/bench/bench_TablesBench, the data in <build>/data.
        Platform::ResourceFolder::SetDataDirectory(
            dir ? std::string(dir)
                : (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "data").string());
        return Platform::ResourceFolder::LoadAll("Configs");
    }();
    return assets;
}

void DecodeAllTables(benchmark::State& state) {
    const auto& assets = Assets();
    int64_t bytes = 0;
    for (const auto& asset : assets) bytes += static_cast<int64_t>(asset.bytes.size());
    if (Quarvel::TablesLoadResult probe = Quarvel::Tables::LoadFrom(assets); !probe) {
        state.SkipWithError(("the data set does not load: " + probe.error).c_str());
        return;
    }
    for (auto _ : state) {
        Quarvel::TablesLoadResult result = Quarvel::Tables::LoadFrom(assets);
        benchmark::DoNotOptimize(result.tables.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["assets"] = static_cast<double>(assets.size());
    state.counters["asset_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DecodeAllTables)->Unit(benchmark::kMicrosecond);

} // namespace
