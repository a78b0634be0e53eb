/*
 * Builds a fresh core from the singletons, tears it down again and drives single frames, with all
 * state held in Game and Entity rather than here.
 */
#include "support/CoreBoot.h"

#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/Game.h"
#include "core/IdGenerator.h"
#include "core/ObjectPool.h"
#include "core/Root.h"
#include "core/TimeInfo.h"

namespace TestSupport {

using namespace Quarvel;

void BootCore(const std::function<void(TypeRegistry&)>& registerTypes) {
    Game::Reset();
    Entity::CollectGarbage();
    Game::SetPauseQuery([] { return PauseState::Running; });
    Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<ObjectPool>();
    Game::AddSingleton<IdGenerator>();
    auto* events = Game::AddSingleton<EntityEventSystem>();
    TypeRegistry registry;
    RegisterCore(registry);
    if (registerTypes) registerTypes(registry);
    // The registry is moved away here, so the caller's types must be added before this.
    events->AddTypes(std::move(registry));
    Game::AddSingleton<Root>();
}

void ShutdownCore() {
    Game::Reset();
    Entity::CollectGarbage();
}

void RunFrame() {
    Game::Update();
    Game::LateUpdate();
}

} // namespace TestSupport
