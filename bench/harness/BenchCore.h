#pragma once
// The core singletons a benchmark runs on, booted as the tests boot them.
#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/Game.h"
#include "core/Root.h"
#include "core/TypeRegistry.h"
#include "platform/Log.h"
#include "support/CoreBoot.h"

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

} // namespace BenchCore
