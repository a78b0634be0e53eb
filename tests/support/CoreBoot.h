#pragma once
// Booting the core for a test or a benchmark; no test framework here, so both can link it.
#include "core/TypeRegistry.h"

#include <functional>

namespace TestSupport {

// Boots the entry singletons of the core in their order (TimeInfo, ObjectPool, IdGenerator,
// EntityEventSystem), hands the event system the core's classes plus those `registerTypes` adds,
// then registers Root, which creates the root scene. The pause query reports "running", so
// Game::Update and Game::LateUpdate run.
void BootCore(const std::function<void(Quarvel::TypeRegistry&)>& registerTypes = {});
// Game::Reset, then frees what is left for the end of the frame.
void ShutdownCore();
// One frame: Game::Update, then Game::LateUpdate.
void RunFrame();

} // namespace TestSupport
