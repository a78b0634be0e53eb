// The three waits every routine is made of, each beside the same wait of the minimal coroutine
// (harness/MiniTask.h) in the same run: awaiting a task that has already finished (the await
// alone), awaiting a routine that finishes synchronously, and suspending on a task that is then
// completed from outside, which resumes the waiter.
#include "harness/Comparison.h"
#include "harness/MiniTask.h"

#include "core/KivTask.h"

#include <cstdint>
#include <utility>
#include <vector>

using namespace Quarvel;
using BenchSupport::MiniTask;
using BenchSupport::MiniVoid;
using BenchSupport::Side;
using BenchSupport::Stopwatch;

namespace {

constexpr int Batch = 1000; // items per round; within the pools' 1,001 idle states

// What each side's awaits returned, to check that every await took its value.
int64_t g_sink = 0;
int64_t g_miniSink = 0;

// Each round awaits the values 0 .. Batch - 1 on each side.
void CheckSums(benchmark::State& state, size_t rounds) {
    int64_t expected = static_cast<int64_t>(rounds) * Batch * (Batch - 1) / 2;
    if (g_sink != expected || g_miniSink != expected) state.SkipWithError("an await returned the wrong value");
    g_sink = g_miniSink = 0;
}

// Queues exactly `idle` idle states of KivTask<int> for one benchmark, whatever earlier ones left in
// the pool (the pool is first in first out, so how many wait there decides which state a routine
// gets next); the ones taken out go back when it ends.
class IdleStates {
public:
    explicit IdleStates(size_t idle) {
        while (KivTask<int>::PoolCount() > 0) held_.push_back(KivTask<int>::Create(true));
        std::vector<KivTask<int>> fresh;
        for (size_t i = 0; i < idle; ++i) fresh.push_back(KivTask<int>::Create(true));
        GiveBack(fresh);
    }
    ~IdleStates() { GiveBack(held_); }

private:
    static void GiveBack(std::vector<KivTask<int>>& tasks) {
        for (KivTask<int>& task : tasks) {
            task.SetResult(0);
            task.GetResult();
        }
        tasks.clear();
    }
    std::vector<KivTask<int>> held_;
};

// --- awaiting finished tasks: made and completed before the clock starts

template <class Task>
using Completed = std::vector<Task>;

KivVoid AwaitEach(Completed<KivTask<int>>* tasks) {
    for (KivTask<int>& task : *tasks) g_sink += co_await std::move(task);
}
MiniVoid AwaitEach(Completed<MiniTask<int>>* tasks) {
    for (MiniTask<int>& task : *tasks) g_miniSink += co_await std::move(task);
}

KivTask<int> CompletedTask(int value) {
    KivTask<int> task = KivTask<int>::Create(true);
    task.SetResult(value);
    return task;
}
MiniTask<int> CompletedMini(int value) {
    MiniTask<int> task = MiniTask<int>::Pending();
    task.Source()->SetResult(value);
    return task;
}

template <class Task, class Make>
Side AwaitCompletedSide(Completed<Task>& tasks, Make make) {
    tasks.reserve(Batch);
    return {[&tasks, make](Stopwatch& watch) {
                tasks.clear();
                for (int i = 0; i < Batch; ++i) tasks.push_back(make(i));
                watch.Start();
                AwaitEach(&tasks);
                watch.Stop();
            },
            Batch};
}

void BM_AwaitCompletedTask(benchmark::State& state) {
    Completed<KivTask<int>> tasks;
    Completed<MiniTask<int>> minis;
    CheckSums(state, BenchSupport::Compare(state, AwaitCompletedSide(tasks, CompletedTask),
                                           AwaitCompletedSide(minis, CompletedMini)));
    state.SetLabel("per await; anchor: the minimal coroutine's");
}
BENCHMARK(BM_AwaitCompletedTask)->UseManualTime();

// --- awaiting a routine that finishes without waiting

KivTask<int> Immediate(int value) { co_return value; }
MiniTask<int> ImmediateMini(int value) { co_return value; }

KivVoid AwaitImmediate(int count) {
    for (int i = 0; i < count; ++i) g_sink += co_await Immediate(i);
}
MiniVoid AwaitImmediateMini(int count) {
    for (int i = 0; i < count; ++i) g_miniSink += co_await ImmediateMini(i);
}

void BM_AwaitSynchronousRoutine(benchmark::State& state) {
    IdleStates idle(static_cast<size_t>(state.range(0)));
    Side figure{[](Stopwatch& watch) {
                    watch.Start();
                    AwaitImmediate(Batch);
                    watch.Stop();
                },
                Batch};
    Side anchor{[](Stopwatch& watch) {
                    watch.Start();
                    AwaitImmediateMini(Batch);
                    watch.Stop();
                },
                Batch};
    CheckSums(state, BenchSupport::Compare(state, figure, anchor));
    state.SetLabel("per routine awaited; anchor: the minimal coroutine's");
}
BENCHMARK(BM_AwaitSynchronousRoutine)->UseManualTime()->ArgName("idle")->Arg(0)->Arg(1000);

// --- suspend, complete from outside, resume: a waiter that waits on a new gate each time round

KivTaskCompleter<int> g_gate;
BenchSupport::MiniSource<int>* g_miniGate = nullptr;
bool g_stop = false;

KivVoid Waiter() {
    while (!g_stop) {
        KivTask<int> gate = KivTask<int>::Create(true);
        g_gate = gate.Completer();
        g_sink += co_await std::move(gate);
    }
}
MiniVoid MiniWaiter() {
    while (!g_stop) {
        MiniTask<int> gate = MiniTask<int>::Pending();
        g_miniGate = gate.Source();
        g_miniSink += co_await std::move(gate);
    }
}

void BM_SuspendCompleteResume(benchmark::State& state) {
    g_stop = false;
    Waiter();
    MiniWaiter();
    IdleStates idle(static_cast<size_t>(state.range(0)));
    Side figure{[](Stopwatch& watch) {
                    watch.Start();
                    for (int i = 0; i < Batch; ++i) std::exchange(g_gate, {}).SetResult(i);
                    watch.Stop();
                },
                Batch};
    Side anchor{[](Stopwatch& watch) {
                    watch.Start();
                    for (int i = 0; i < Batch; ++i) std::exchange(g_miniGate, nullptr)->SetResult(i);
                    watch.Stop();
                },
                Batch};
    CheckSums(state, BenchSupport::Compare(state, figure, anchor));
    state.SetLabel("per suspend, complete, resume; anchor: the minimal coroutine's");
    g_stop = true;
    std::exchange(g_gate, {}).SetResult(0);
    std::exchange(g_miniGate, nullptr)->SetResult(0);
}
BENCHMARK(BM_SuspendCompleteResume)->UseManualTime()->ArgName("idle")->Arg(0)->Arg(1)->Arg(1000);

} // namespace
