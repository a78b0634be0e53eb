/*
 * Counts its own ticks and is handed out as a BenchTicker that the caller owns.
 */
#include "harness/PlainTicker.h"

namespace BenchSupport {

namespace {
class PlainTicker final : public BenchTicker {
public:
    void Tick() override { ++ticks_; }

private:
    int ticks_ = 0;
};
} // namespace

std::unique_ptr<BenchTicker> MakePlainTicker() { return std::make_unique<PlainTicker>(); }

} // namespace BenchSupport
