/*
 * Builds the anchor side of a comparison: a list of tickers called one by one through their base
 * class.
 */
#include "harness/IndirectCalls.h"

#include "harness/PlainTicker.h"

namespace BenchSupport {

IndirectCalls IndirectCalls::OnPlain(size_t count) {
    IndirectCalls calls;
    for (size_t i = 0; i < count; ++i) {
        calls.owned_.push_back(MakePlainTicker());
        // The raw pointer stays valid when owned_ grows or the whole object is moved, since the
        // ticker itself stays put on the heap.
        calls.targets_.push_back(calls.owned_.back().get());
    }
    return calls;
}

__attribute__((noinline)) void IndirectCalls::Run() const {
    for (BenchTicker* target : targets_) target->Tick();
}

Side Timed(const IndirectCalls& calls) {
    return {[&calls](Stopwatch& watch) {
                calls.Run(); // warm: the figure's round before may have pushed the targets out of cache
                watch.Start();
                calls.Run();
                watch.Stop();
            },
            static_cast<double>(calls.Count())};
}

size_t CompareWithVirtualCall(benchmark::State& state, const Side& figure) {
    // The side holds a reference to this local, which lives until Compare has returned.
    IndirectCalls calls = IndirectCalls::OnPlain(1000);
    return Compare(state, figure, Timed(calls));
}

} // namespace BenchSupport
