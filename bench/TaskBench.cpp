// Cost of the two waits every routine is made of: awaiting a task that has already finished, and
// suspending on a task that is completed later from outside.
#include "core/KivTask.h"

#include <benchmark/benchmark.h>

#include <utility>

using namespace Quarvel;

namespace {

KivVoid AwaitCompletedLoop(benchmark::State* state) {
    for (auto _ : *state) {
        KivTask<int> done = KivTask<int>::Create(true);
        done.SetResult(1);
        benchmark::DoNotOptimize(co_await std::move(done));
    }
}

KivTask<int> Immediate(int v) { co_return v; }

KivVoid AwaitImmediateRoutineLoop(benchmark::State* state) {
    for (auto _ : *state) benchmark::DoNotOptimize(co_await Immediate(1));
}

KivTaskCompleter<int> g_slot;
bool g_stop = false;

KivVoid Waiter() {
    while (!g_stop) {
        KivTask<int> gate = KivTask<int>::Create(true);
        g_slot = gate.Completer();
        benchmark::DoNotOptimize(co_await std::move(gate));
    }
}

void BM_AwaitCompletedTask(benchmark::State& state) { AwaitCompletedLoop(&state); }
BENCHMARK(BM_AwaitCompletedTask);

void BM_AwaitSynchronousRoutine(benchmark::State& state) { AwaitImmediateRoutineLoop(&state); }
BENCHMARK(BM_AwaitSynchronousRoutine);

void BM_SuspendCompleteResume(benchmark::State& state) {
    g_stop = false;
    Waiter();
    for (auto _ : state) std::exchange(g_slot, {}).SetResult(1);
    g_stop = true;
    std::exchange(g_slot, {}).SetResult(0);
}
BENCHMARK(BM_SuspendCompleteResume);

} // namespace
