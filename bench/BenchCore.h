#pragma once
// The core singletons a benchmark runs on, booted in the game's order.
#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/Game.h"
#include "core/IdGenerator.h"
#include "core/ObjectPool.h"
#include "core/Root.h"
#include "core/TimeInfo.h"
#include "platform/Log.h"

#include <functional>
#include <string_view>
#include <utility>

namespace BenchCore {

// TimeInfo, ObjectPool, IdGenerator, the event system with the core's classes plus those
// `registerTypes` adds, then Root with the root scene. The log is silenced (millions of ids per
// second overflow the per-second counters, which logs) and the frame passes run.
inline void Boot(const std::function<void(Quarvel::TypeRegistry&)>& registerTypes) {
    using namespace Quarvel;
    Game::Reset();
    Entity::CollectGarbage();
    Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
    Game::SetPauseQuery([] { return PauseState::Running; });
    Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<ObjectPool>();
    Game::AddSingleton<IdGenerator>();
    auto* events = Game::AddSingleton<EntityEventSystem>();
    TypeRegistry r;
    RegisterCore(r);
    registerTypes(r);
    events->AddTypes(std::move(r));
    Game::AddSingleton<Root>();
}

inline void Shutdown() {
    Quarvel::Game::Reset();
    Quarvel::Entity::CollectGarbage();
    Platform::SetLogSink({});
}

} // namespace BenchCore
