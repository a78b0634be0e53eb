#pragma once
// The one way every benchmark here reports: a figure and its anchor, both measured inside the same
// benchmark run, in alternating rounds, by the same stopwatch. Nothing is carried between
// benchmarks, so a filter or a shuffled order gives the same ratios.
//
// Counters of each row: ns (the figure per item, median of its rounds), anchor_ns (the anchor per
// item, likewise), ratio (ns / anchor_ns), allocs and anchor_allocs (heap allocations per item
// inside the timed parts, counted by the replaced global operator new).
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <initializer_list>

namespace BenchSupport {

// Time and allocations of the measured parts of one round; a round may start and stop it several
// times, leaving its preparation out.
class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    void Start() {
        counter_.Reset();
        start_ = Clock::now();
    }
    void Stop() {
        Clock::time_point now = Clock::now();
        allocations_ += counter_.Count();
        elapsed_ += now - start_;
    }

    double Nanos() const { return std::chrono::duration<double, std::nano>(elapsed_).count(); }
    size_t Allocations() const { return allocations_; }

private:
    TestSupport::AllocationCounter counter_;
    Clock::time_point start_{};
    Clock::duration elapsed_{};
    size_t allocations_ = 0;
};

// One side of a comparison: a round of work and the number of items one round handles.
struct Side {
    std::function<void(Stopwatch&)> round;
    double items = 1;
};

// Runs one warm-up round of each side, then one round of each per benchmark iteration (the order
// alternating) and reports the counters above; the benchmark's own time is the figure's. Register
// the benchmark with UseManualTime(). Returns the number of rounds each side ran, warm-up included,
// for the benchmark's check that its figure did all the work it claims.
size_t Compare(benchmark::State& state, const Side& figure, const Side& anchor);

// Set (to anything) in VORLANE_BENCH_SMOKE: the quick run of the test suite, which keeps only the
// sizes up to 10,000.
bool SmokeRun();
// Adds each size as an argument of `bench`, within the smoke run's limit.
void AddSizes(benchmark::internal::Benchmark* bench, std::initializer_list<int64_t> sizes);

} // namespace BenchSupport
