/*
 * Times a figure against an anchor in paired rounds and turns the samples into the counters of a
 * benchmark row. Each round gets a fresh stopwatch, whose time and allocations go into that side's
 * tally; the tallies are reduced to medians and averages once the iterations end.
 */
#include "harness/Comparison.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace BenchSupport {

namespace {

// Takes a copy because nth_element reorders it. An even count yields the upper of the two middle
// samples: 1, 2, 3, 4 gives index 2, so 3.
double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// The per-item samples and the allocation total of one side.
struct Tally {
    std::vector<double> nanosPerItem;
    double allocations = 0;

    void Add(const Stopwatch& watch, double items) {
        nanosPerItem.push_back(watch.Nanos() / items);
        allocations += static_cast<double>(watch.Allocations());
    }
    double AllocationsPerItem(double items) const {
        // An average over all rounds, not a median: 250 allocations in 5 rounds of 100 items give
        // 0.5.
        return nanosPerItem.empty() ? 0 : allocations / (items * static_cast<double>(nanosPerItem.size()));
    }
};

} // namespace

size_t Compare(benchmark::State& state, const Side& figure, const Side& anchor) {
    Stopwatch warm;
    figure.round(warm);
    anchor.round(warm);
    Tally figures, anchors;
    // Swapping the order each iteration keeps one side from always running in the state the other
    // left behind.
    bool anchorFirst = false;
    for (auto _ : state) {
        Stopwatch figureWatch, anchorWatch;
        if (anchorFirst) anchor.round(anchorWatch);
        figure.round(figureWatch);
        if (!anchorFirst) anchor.round(anchorWatch);
        anchorFirst = !anchorFirst;
        // The library expects seconds, hence the factor on nanoseconds.
        state.SetIterationTime(figureWatch.Nanos() * 1e-9);
        figures.Add(figureWatch, figure.items);
        anchors.Add(anchorWatch, anchor.items);
    }
    double ns = Median(figures.nanosPerItem);
    double anchorNs = Median(anchors.nanosPerItem);
    state.counters["ns"] = ns;
    state.counters["anchor_ns"] = anchorNs;
    state.counters["ratio"] = anchorNs > 0 ? ns / anchorNs : 0;
    state.counters["allocs"] = figures.AllocationsPerItem(figure.items);
    state.counters["anchor_allocs"] = anchors.AllocationsPerItem(anchor.items);
    return figures.nanosPerItem.size() + 1;
}

bool SmokeRun() { return std::getenv("VORLANE_BENCH_SMOKE") != nullptr; }

void AddSizes(benchmark::internal::Benchmark* bench, std::initializer_list<int64_t> sizes) {
    for (int64_t size : sizes)
        if (!SmokeRun() || size <= 10000) bench->Arg(size);
}

} // namespace BenchSupport
