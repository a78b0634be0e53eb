/*
 * Turns engine callbacks into calls on the singleton registry. Waking fills that registry, and the
 * frame, late-frame and quit callbacks then only pass through to it. An exception during waking is
 * caught here, logged and kept as a flag, so it does not escape into the engine.
 */
#include "core/Global.h"

#include "core/CodeLoader.h"
#include "core/EntityEventSystem.h"
#include "core/Game.h"
#include "core/IdGenerator.h"
#include "core/KivTask.h"
#include "core/LogPrinter.h"
#include "core/NumberFormat.h"
#include "core/ObjectPool.h"
#include "core/StringFormat.h"
#include "core/TimeInfo.h"
#include "core/TimerComponent.h"
#include "platform/Host.h"

namespace Quarvel {

Global::Global() { executionOrder = Platform::Behaviour::kGameExecutionOrder; }

const std::string& Global::GameShortenedName() const {
    if (gameShortenedName.empty())
        LogPrinter::Error(StringFormat::Format("游戏缩写名没有配置，{0}配置正式缩写名", {"Quarvel.Global"}));
    return gameShortenedName;
}

void Global::MarkStartupFailed() {
    // Does nothing while no Global has woken, since Instance() is then null.
    if (auto* g = Instance()) g->startupFailed_ = true;
}

void Global::OnAwake() {
    try {
        KivTaskBase::AddExceptionHandler([](std::exception_ptr e) { LogPrinter::Error(e); });
        // Amounts shown to the player use the device's decimal separator.
        if (auto* host = Platform::Host::Instance(); host != nullptr && !host->DecimalSeparator().empty())
            NumberFormat::SetCurrentDecimalSeparator(host->DecimalSeparator());
        // AddSingleton registers and wakes each object before it returns, so these lines are the
        // start order; Game::Close destroys in reverse.
        Game::AddSingleton<TimeInfo>();
        Game::AddSingleton<ObjectPool>();
        Game::AddSingleton<IdGenerator>();
        Game::AddSingleton<EntityEventSystem>();
        Game::AddSingleton<TimerComponent>();
        Game::AddSingleton<CodeLoader>()->Start();
    } catch (const std::exception& e) {
        // Singletons added before the exception stay registered and are still destroyed at quit.
        startupFailed_ = true;
        LogPrinter::Error(e);
    }
}

void Global::Update() { Game::Update(); }

void Global::LateUpdate() { Game::LateUpdate(); }

void Global::OnApplicationQuit() {
    if (closed_) return;
    // Set before Close, so a repeated quit callback returns early.
    closed_ = true;
    Game::Close();
}

void Launcher::Awake() {
    if (auto* host = Platform::Host::Instance()) host->LoadScene("Game");
}

} // namespace Quarvel
