// The merge board under seeded play (merge the lowest pair, else draw, else recycle the lowest
// part) on boards of 20, 64 and 256 open cells, and the board's save record written and read.
// Each beside a real virtual call measured in the same run; the record's size is a counter.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/PackHelper.h"
#include "core/RandomGenerator.h"
#include "platform/FileStore.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/Tables.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

using namespace Quarvel;

namespace {

struct BoardGame {
    explicit BoardGame(int cells) {
        const auto folder = std::filesystem::temp_directory_path() / "vorlane-merge-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Platform::FileStore::SetSaveFolder(folder.string());
        BenchCore::Boot(&TestSupport::RegisterMergeGame);
        scenes = TestSupport::StartMergeGame(TestSupport::BoardOfCells(cells));
        RandomGenerator::SetSeed(11);
    }
    ~BoardGame() { BenchCore::Shutdown(); }
    MergeGridComponent& Board() { return *scenes.player->GetComponent<MergeGridComponent>(); }
    TestSupport::MergeGameScenes scenes;
};

void BM_SeededPlay(benchmark::State& state) {
    BoardGame game(static_cast<int>(state.range(0)));
    constexpr int StepsPerRound = 256;
    std::map<TestSupport::PlayStep, int64_t> steps;
    BenchSupport::Side play{[&](BenchSupport::Stopwatch& watch) {
                                watch.Start();
                                for (int i = 0; i < StepsPerRound; ++i)
                                    ++steps[TestSupport::PlayMergeStep(*game.scenes.client, game.Board())];
                                // Disposed parts are freed after a frame; the play runs without frames.
                                Entity::CollectGarbage();
                                watch.Stop();
                            },
                            StepsPerRound};
    BenchSupport::CompareWithVirtualCall(state, play);
    if (steps[TestSupport::PlayStep::Merge] == 0) state.SkipWithError("the play merged nothing");
    state.SetLabel("per play step (a merge, a draw or a recycle); anchor: a virtual call");
}
BENCHMARK(BM_SeededPlay)->Arg(20)->Arg(64)->Arg(256)->UseManualTime();

// The board after 10,000 steps of play, written to its record and read back.
void BM_BoardSaveAndLoad(benchmark::State& state) {
    BoardGame game(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10000; ++i) TestSupport::PlayMergeStep(*game.scenes.client, game.Board());
    size_t bytes = 0;
    bool readBack = true;
    BenchSupport::Side saveAndLoad{[&](BenchSupport::Stopwatch& watch) {
                                       watch.Start();
                                       std::vector<uint8_t> record = PackHelper::Serialize(game.Board());
                                       Ref<MergeGridComponent> back = PackHelper::Deserialize<MergeGridComponent>(record);
                                       watch.Stop();
                                       readBack = readBack && back != nullptr;
                                       bytes = record.size();
                                   },
                                   1};
    BenchSupport::CompareWithVirtualCall(state, saveAndLoad);
    if (!readBack || bytes == 0) state.SkipWithError("the record did not read back");
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel("per save and load of the board; anchor: a virtual call");
}
BENCHMARK(BM_BoardSaveAndLoad)->Arg(20)->Arg(64)->Arg(256)->UseManualTime();

} // namespace
