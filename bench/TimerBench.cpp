// One step of a virtual timer clock with 100, 10,000 or 1,000,000 timers pending far in the future:
// with none of them due (the early return), and with one repeated timer falling due every step.
// Each beside a real virtual call measured in the same run.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/ATimer.h"
#include "core/EntityScene.h"
#include "core/RegisterTime.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"

using namespace Quarvel;
using BenchSupport::Side;
using BenchSupport::Stopwatch;

namespace {

constexpr int TickNumber = 9001;
constexpr float StepSeconds = 0.1f; // the repeated 100 ms timer falls due every step
constexpr int StepsPerRound = 1000;

size_t g_runs = 0;

class TickTimer final : public ATimer<TimeScaleComponent> {
protected:
    void Run(TimeScaleComponent*) override { ++g_runs; }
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
    void AddPending(int64_t n) {
        double far = ScaleTimerComponentSystem::GetDeltaNow(*clock) + 1e12;
        for (int64_t i = 0; i < n; ++i)
            ScaleTimerComponentSystem::NewOnceTimer(*clock, far + static_cast<double>(i), TickNumber, nullptr);
    }

    TimeScaleComponent* timeScale = nullptr;
    ScaleTimerComponent* clock = nullptr;
};

// Steps in rounds; `duePerStep` timers must have run in each step, or the figure is not the one named.
void Measure(benchmark::State& state, BenchGame& game, size_t duePerStep) {
    BenchSupport::IndirectCalls calls = BenchSupport::IndirectCalls::OnPlain(1000);
    Side steps{[&game](Stopwatch& watch) {
                   watch.Start();
                   for (int i = 0; i < StepsPerRound; ++i) game.Step();
                   watch.Stop();
               },
               StepsPerRound};
    g_runs = 0;
    size_t rounds = BenchSupport::Compare(state, steps, BenchSupport::Timed(calls));
    if (g_runs != rounds * StepsPerRound * duePerStep) state.SkipWithError("timers ran other than one per due step");
    state.SetLabel("per step; anchor: a virtual call");
}

void BM_TimerStepNoneDue(benchmark::State& state) {
    BenchGame game;
    game.AddPending(state.range(0));
    Measure(state, game, 0);
}

void BM_TimerStepOneDue(benchmark::State& state) {
    BenchGame game;
    game.AddPending(state.range(0));
    ScaleTimerComponentSystem::NewRepeatedTimer(*game.clock, 100, TickNumber, nullptr);
    Measure(state, game, 1);
}

void PendingCounts(benchmark::internal::Benchmark* bench) { BenchSupport::AddSizes(bench, {100, 10000, 1000000}); }

} // namespace

BENCHMARK(BM_TimerStepNoneDue)->Apply(PendingCounts)->UseManualTime();
BENCHMARK(BM_TimerStepOneDue)->Apply(PendingCounts)->UseManualTime();
