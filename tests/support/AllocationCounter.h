#pragma once
#include <cstddef>

namespace TestSupport {

// Counts every global operator new of the test binary (the replacement lives in
// AllocationCounter.cpp and is linked into any binary that uses this counter).
class AllocationCounter {
public:
    AllocationCounter();
    // Allocations since construction (or the last Reset).
    size_t Count() const;
    // Bytes asked for by those allocations.
    size_t Bytes() const;
    void Reset();

private:
    size_t start_;
    size_t startBytes_;
};

} // namespace TestSupport
