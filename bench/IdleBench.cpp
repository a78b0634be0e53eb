// The idle world: one income payment, and a simulated hour of frames (payments, tap bursts and
// drains, a draw every 5 s) on the shipped data. Each beside a real virtual call measured in the
// same run.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "blocks/values/NumericHelper.h"
#include "core/DBHelper.h"
#include "core/RandomGenerator.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelComponent.h"
#include "platform/FileStore.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/Tables.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace Quarvel;

namespace {

// Boots a merge game with its idle world in a scratch save folder, then times bare income payments
// and whole simulated play on it. Each benchmark builds its own IdleGame, which lives through all
// its rounds, so money, board and taps carry over from one round to the next. The constructor does
// the start in order: save folder, core, scenes, world, seed; the destructor shuts the core down.
// The timed loops call the component systems directly instead of running host frames.
struct IdleGame {
    IdleGame() {
        // Emptied before the boot, so that saves left by an earlier run cannot change the starting
        // state.
        const auto folder = std::filesystem::temp_directory_path() / "vorlane-idle-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Platform::FileStore::SetSaveFolder(folder.string());
        BenchCore::Boot(&TestSupport::RegisterMergeGame);
        scenes = TestSupport::StartMergeGame(TestSupport::ShippedAssets());
        // Makes sure the scene has the component, because the lookups below dereference their
        // results unchecked.
        DBHelper::QueryOrCreate<WorldComponent>(*scenes.current);
        worlds = WorldComponentSystem::Of(*scenes.current);
        WorldSystem::Show(*WorldComponentSystem::GetCurrent(*worlds));
        // Seeded after the start, so that random numbers drawn while starting do not shift the
        // sequence the benchmark plays with.
        RandomGenerator::SetSeed(5);
    }
    ~IdleGame() { BenchCore::Shutdown(); }
    IdleInComeComponent& InCome() { return *WorldComponentSystem::GetInCome(*worlds); }
    IdleTapComponent& Tap() { return *WorldComponentSystem::GetTap(*worlds); }
    TestSupport::MergeGameScenes scenes;
    WorldComponent* worlds = nullptr;
};

void BM_Payment(benchmark::State& state) {
    IdleGame game;
    IdleInComeComponent& income = game.InCome();
    constexpr int PaymentsPerRound = 1000;
    BenchSupport::Side payments{[&income](BenchSupport::Stopwatch& watch) {
                                    watch.Start();
                                    // Handing over one whole period as the elapsed time makes each
                                    // call worth one payment.
                                    for (int i = 0; i < PaymentsPerRound; ++i)
                                        IdleInComeComponentSystem::Tick(income, IdleInComeComponentSystem::Period(income));
                                    watch.Stop();
                                },
                                PaymentsPerRound};
    BenchSupport::CompareWithVirtualCall(state, payments);
    state.SetLabel("per income payment; anchor: a virtual call");
}
BENCHMARK(BM_Payment)->UseManualTime();

void BM_SimulatedHour(benchmark::State& state) {
    IdleGame game;
    IdleTapComponentSystem::Activate(game.Tap());
    MergeGridComponent& board = *game.scenes.player->GetComponent<MergeGridComponent>();
    constexpr int Fps = 60;
    // A full round is 3600 * 60 = 216,000 frames; a smoke run is 60 * 60 = 3,600.
    const int seconds = BenchSupport::SmokeRun() ? 60 : 3600;
    constexpr float Frame = 1.0f / Fps;
    BenchSupport::Side hour{[&](BenchSupport::Stopwatch& watch) {
        watch.Start();
        for (int second = 0; second < seconds; ++second) {
            // Bursts fall at seconds 0, 40, 80 and so on: 90 bursts, or 1,080 taps, in a full
            // hour.
            if (second % 40 == 0)
                for (int i = 0; i < 12; ++i) IdleTapComponentSystem::OnTap(game.Tap(), true);
            if (second % 5 == 0) {
                auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(board);
                const double cost = board.GetComponent<MergeLevelComponent>()->currentCost;
                // The order matters: a full board stops the test before any money is taken, and
                // the cell is dereferenced only when one was found.
                if (found && NumericHelper::CostCurrency(*game.scenes.client, {CurrencyType::Money, cost, 0}))
                    MergeHelper::DrawItem(Ref<MergeGrid>(*grid)).Coroutine();
            }
            for (int f = 0; f < Fps; ++f) {
                IdleInComeComponentSystem::Tick(game.InCome(), Frame);
                IdleTapComponentSystem::Drain(game.Tap(), Frame);
            }
        }
        watch.Stop();
    },
                            static_cast<double>(seconds * Fps)};
    BenchSupport::CompareWithVirtualCall(state, hour);
    state.SetLabel("per simulated frame; anchor: a virtual call");
}
BENCHMARK(BM_SimulatedHour)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
