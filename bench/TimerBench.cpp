// One step of a virtual timer clock: empty, with pending timers of which none is due, and with
// pending timers of which one falls due every step. Each case also reports its cost as a ratio to
// the empty clock's step measured in the same run.
#include "BenchCore.h"

#include "core/ATimer.h"
#include "core/EntityScene.h"
#include "core/RegisterTime.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Quarvel;

namespace {

constexpr int TickNumber = 9001;
constexpr float StepSeconds = 0.1f; // one repeated 100 ms timer falls due every step

class TickTimer final : public ATimer<TimeScaleComponent> {
protected:
    void Run(TimeScaleComponent* self) override { benchmark::DoNotOptimize(self); }
};

struct BenchGame {
    BenchGame() {
        BenchCore::Boot([](TypeRegistry& r) {
            RegisterTime(r);
            r.Invoke<TickTimer>(TickNumber);
        });
        timeScale = Root::Instance()->EntityScene()->AddComponent<TimeScaleComponent>();
        timeScale->deltaTime = StepSeconds;
        clock = timeScale->ScaleTimerComponent.get();
    }
    ~BenchGame() { BenchCore::Shutdown(); }
    void Step() { ScaleTimerComponentSystem::Update(*clock, *timeScale); }
    void AddPending(int n) {
        double far = ScaleTimerComponentSystem::GetDeltaNow(*clock) + 1e12;
        for (int i = 0; i < n; ++i) ScaleTimerComponentSystem::NewOnceTimer(*clock, far + i, TickNumber, nullptr);
    }

    TimeScaleComponent* timeScale = nullptr;
    ScaleTimerComponent* clock = nullptr;
};

using BenchCore::Clock;
using BenchCore::NanosPer;

double NanosPerStep(BenchGame& game, int steps) {
    auto start = Clock::now();
    for (int i = 0; i < steps; ++i) game.Step();
    return NanosPer(Clock::now() - start, steps);
}

// The empty clock's step, measured once per run: the best of a few rounds, as the loop of the
// benchmark itself settles on a warm, steady state too.
double EmptyStepNanos() {
    static double nanos = [] {
        BenchGame game;
        double best = NanosPerStep(game, 1000000);
        for (int round = 0; round < 9; ++round) best = std::min(best, NanosPerStep(game, 1000000));
        return best;
    }();
    return nanos;
}

void Measure(benchmark::State& state, BenchGame& game) {
    auto start = Clock::now();
    for (auto _ : state) game.Step();
    double perStep = NanosPer(Clock::now() - start, static_cast<double>(state.iterations()));
    state.counters["ns_per_step"] = perStep;
    state.counters["ratio_to_empty"] = perStep / EmptyStepNanos();
}

void BM_StepEmpty(benchmark::State& state) {
    BenchGame game;
    Measure(state, game);
}

void BM_StepNoneDue(benchmark::State& state) {
    BenchGame game;
    game.AddPending(static_cast<int>(state.range(0)));
    Measure(state, game);
}

void BM_StepOneDue(benchmark::State& state) {
    BenchGame game;
    game.AddPending(static_cast<int>(state.range(0)));
    ScaleTimerComponentSystem::NewRepeatedTimer(*game.clock, 100, TickNumber, nullptr);
    Measure(state, game);
}

} // namespace

BENCHMARK(BM_StepEmpty);
BENCHMARK(BM_StepNoneDue)->Arg(100)->Arg(10000);
BENCHMARK(BM_StepOneDue)->Arg(0)->Arg(10000);
