#pragma once
// The core singletons a benchmark runs on, booted as the tests boot them, and the timing helper
// of the benchmarks that report a cost per element.
#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/Game.h"
#include "core/Root.h"
#include "core/TypeRegistry.h"
#include "platform/Log.h"
#include "support/CoreBoot.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace BenchCore {

// The core booted by TestSupport::BootCore with the log silenced: millions of ids per second
// overflow the per-second counters, which logs.
inline void Boot(const std::function<void(Quarvel::TypeRegistry&)>& registerTypes) {
    Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
    TestSupport::BootCore(registerTypes);
}

inline void Shutdown() {
    TestSupport::ShutdownCore();
    Platform::SetLogSink({});
}

using Clock = std::chrono::steady_clock;

inline double NanosPer(Clock::duration elapsed, double count) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / count;
}

} // namespace BenchCore
