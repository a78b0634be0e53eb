// One whole chase of the first level in the booted game, set up as the chase scene view sets it
// up and driven one fixed step a frame with no input: the cars, the probes, the traffic, the
// curves, the police and the ranking, with the rest of the game's frame around them. Reported in
// simulated seconds per wall second (goal: 1,000 or more on one core).
#include "harness/BootedGame.h"
#include "harness/Comparison.h"

#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/LoginHelper.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/view/EscapeRunSetup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace Quarvel;

constexpr double GoalSimulatedPerWall = 1000;
constexpr double Step = 0.02;

CityEscape* FirstLevel() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    auto* chase = current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>();
    return chase == nullptr ? nullptr : CityEscapeComponentSystem::Get(*chase, 1);
}

void BM_ChaseWhole(benchmark::State& state) {
    BenchSupport::BootedGame game("vorlane-bench-chase");
    CityEscape* level = FirstLevel();
    if (level == nullptr) {
        state.SkipWithError("no chase level 1");
        return;
    }
    double simulated = 0, wall = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        RandomGenerator::SetSeed(seed++);
        KivTask<EscapeRun> preparing = EscapeRunSetup::Prepare(Ref<CityEscape>(*level));
        for (int i = 0; i < 300 && !preparing.IsCompleted(); ++i) game.Host().RunFrames(1, Step);
        EscapeRun run = preparing.IsCompleted() ? preparing.GetResult() : EscapeRun{};
        CityEscapeManager* manager = run.manager.Get();
        if (manager == nullptr) {
            state.SkipWithError("the chase did not set up");
            return;
        }
        // The set-up is left out: the figure is the run from the start to the finish.
        const auto start = std::chrono::steady_clock::now();
        manager->StartRace();
        while (manager->isStart && simulated < 1e6) {
            game.Host().RunFrames(1, Step);
            simulated += Step;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall += seconds;
        state.SetIterationTime(seconds);
        EscapeRunSetup::TearDown(*level, run);
        game.Host().RunFrames(1, Step);
    }
    const double rate = wall > 0 ? simulated / wall : 0;
    state.counters["sim_s_per_wall_s"] = rate;
    state.counters["goal"] = GoalSimulatedPerWall;
    if (!BenchSupport::SmokeRun() && rate < GoalSimulatedPerWall)
        state.SkipWithError(("below the goal: " + std::to_string(rate) + " simulated seconds per wall second").c_str());
    state.SetLabel("a whole chase of level 1 in the booted game, no input, a new seed each");
}
BENCHMARK(BM_ChaseWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
