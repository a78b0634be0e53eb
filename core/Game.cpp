#include "core/Game.h"

#include "core/EntityCore.h"
#include "core/FrameAllocator.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "core/Systems.h"

#include <string>

#include <typeinfo>

namespace Quarvel {

Game::State& Game::S() {
    static State state;
    return state;
}

void Game::AddSingleton(std::unique_ptr<ISingleton> singleton) {
    State& s = S();
    ISingleton& ref = *singleton;
    std::type_index type(typeid(ref));
    if (s.SingletonTypes.count(type) != 0)
        throw std::runtime_error("already exist singleton: " + SimpleName(Demangle(type.name())));
    s.SingletonTypes.emplace(type, singleton.get());
    s.Singletons.push_back(singleton.get());
    ISingleton* raw = singleton.get();
    s.owned.push_back(std::move(singleton));

    raw->Register();
    if (auto* awake = dynamic_cast<ISingletonAwake*>(raw)) awake->Awake();
    if (auto* update = dynamic_cast<ISingletonUpdate*>(raw)) {
        s.Updates.push_back(update);
        s.UpdateOwners.push_back(raw);
    }
    if (auto* late = dynamic_cast<ISingletonLateUpdate*>(raw)) {
        s.LateUpdates.push_back(late);
        s.LateUpdateOwners.push_back(raw);
    }
}

void Game::SetPauseQuery(PauseQuery query) { S().pauseQuery = query; }

PauseState Game::CurrentPauseState() {
    return S().pauseQuery ? S().pauseQuery() : PauseState::NoTimeScale;
}

namespace {
// One pass over the singletons that take part in it; a failure is logged per singleton, so the
// others still run. Indexed: the list only grows before the first frame, but stay safe if it does.
template <class Pass, class Call>
void RunPass(const std::vector<Pass*>& passes, const std::vector<ISingleton*>& owners, Call call) {
    for (size_t i = 0; i < passes.size(); ++i) {
        if (owners[i]->IsDisposed()) continue;
        CatchAndLog([&] { call(*passes[i]); });
    }
}
} // namespace

void Game::Update() {
    if (CurrentPauseState() != PauseState::Running) return;
    State& s = S();
    RunPass(s.Updates, s.UpdateOwners, [](ISingletonUpdate& pass) { pass.Update(); });
}

void Game::LateUpdate() {
    if (CurrentPauseState() == PauseState::Running) {
        State& s = S();
        RunPass(s.LateUpdates, s.LateUpdateOwners, [](ISingletonLateUpdate& pass) { pass.LateUpdate(); });
    }
    // The end of the frame, paused or not: free what was let go during it.
    Entity::CollectGarbage();
}

void Game::Close() {
    State& s = S();
    bool closing = !s.Singletons.empty();
    // First, while the tables and scenes still stand: every wait ends, and the routines behind
    // the waits stop there, so none of them resumes into what the destroys below take away.
    KivQuit::Begin();
    while (!s.Singletons.empty()) {
        ISingleton* top = s.Singletons.back();
        s.Singletons.pop_back();
        // One failing Destroy (the save at quit, say) must not keep the rest from shutting down.
        CatchAndLog([top] { top->Destroy(); });
    }
    s.SingletonTypes.clear();
    Entity::CollectGarbage();
    // Every wait ended at the quit; a routine still suspended now waits on something nobody
    // will complete, and keeps its Refs for good.
    if (size_t frames = FrameAllocator::LiveBlocks(); closing && frames != 0)
        LogPrinter::Error("coroutine frames still alive at quit: " + std::to_string(frames));
}

void Game::Reset() {
    Close();
    State& s = S();
    s.Updates.clear();
    s.UpdateOwners.clear();
    s.LateUpdates.clear();
    s.LateUpdateOwners.clear();
    // Free in reverse registration order, like the destroy order.
    while (!s.owned.empty()) s.owned.pop_back();
    s.pauseQuery = nullptr;
    KivQuit::Reset();
}

size_t Game::SingletonCount() { return S().Singletons.size(); }

} // namespace Quarvel
