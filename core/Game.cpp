#include "core/Game.h"

#include "core/LogPrinter.h"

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

void Game::Update() {
    if (CurrentPauseState() != PauseState::Running) return;
    State& s = S();
    // Indexed walk: the list only grows before the first frame, but stay safe if it does.
    for (size_t i = 0; i < s.Updates.size(); ++i) {
        if (s.UpdateOwners[i]->IsDisposed()) continue;
        try {
            s.Updates[i]->Update();
        } catch (const std::exception& e) {
            LogPrinter::Error(e);
        } catch (...) {
            LogPrinter::Error(std::current_exception());
        }
    }
}

void Game::LateUpdate() {
    if (CurrentPauseState() != PauseState::Running) return;
    State& s = S();
    for (size_t i = 0; i < s.LateUpdates.size(); ++i) {
        if (s.LateUpdateOwners[i]->IsDisposed()) continue;
        try {
            s.LateUpdates[i]->LateUpdate();
        } catch (const std::exception& e) {
            LogPrinter::Error(e);
        } catch (...) {
            LogPrinter::Error(std::current_exception());
        }
    }
}

void Game::Close() {
    State& s = S();
    while (!s.Singletons.empty()) {
        ISingleton* top = s.Singletons.back();
        s.Singletons.pop_back();
        // One failing Destroy (the save at quit, say) must not keep the rest from shutting down.
        try {
            top->Destroy();
        } catch (const std::exception& e) {
            LogPrinter::Error(e);
        } catch (...) {
            LogPrinter::Error(std::current_exception());
        }
    }
    s.SingletonTypes.clear();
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
}

size_t Game::SingletonCount() { return S().Singletons.size(); }

} // namespace Quarvel
