#pragma once
// The virtual-call anchor: one call through BenchTicker per object, to an overrider this loop's
// translation unit cannot see.
#include "harness/BenchTicker.h"
#include "harness/Comparison.h"

#include <memory>
#include <vector>

namespace BenchSupport {

class IndirectCalls {
public:
    IndirectCalls() = default;
    // Calls on objects somebody else owns (the entities of the figure).
    explicit IndirectCalls(std::vector<BenchTicker*> targets) : targets_(std::move(targets)) {}
    // Calls on `count` plain objects owned here.
    static IndirectCalls OnPlain(size_t count);

    // One call to each target, in order.
    void Run() const;
    size_t Count() const { return targets_.size(); }

private:
    std::vector<BenchTicker*> targets_;
    std::vector<std::unique_ptr<BenchTicker>> owned_;
};

// The anchor side of a comparison: one timed Run per round, after an untimed one; an item per call.
// `calls` outlives it.
Side Timed(const IndirectCalls& calls);

// Compare (harness/Comparison.h) of `figure` with a virtual call on 1,000 plain objects.
size_t CompareWithVirtualCall(benchmark::State& state, const Side& figure);

} // namespace BenchSupport
