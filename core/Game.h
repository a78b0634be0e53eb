#pragma once
#include "core/Singleton.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quarvel {

// What the frame loop knows of the pause state.
enum class PauseState { NoTimeScale, Paused, Running };

// The static registry of process-wide singletons, driven by the entry object.
class Game {
public:
    // Registers an instance; Game owns it from then on.
    static void AddSingleton(std::unique_ptr<ISingleton> singleton);

    template <class T>
    static T* AddSingleton() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AddSingleton(std::move(owned));
        return raw;
    }

    static void Update();
    static void LateUpdate();
    // The quit: ends every wait first (KivQuit::Begin), then destroys the singletons, the last
    // registered first.
    static void Close();

    // Where the frame loop reads the pause flag. The time-scale component installs it; without
    // one the frame is skipped, as when start-up failed before the component existed.
    using PauseQuery = PauseState (*)();
    static void SetPauseQuery(PauseQuery query);
    static PauseState CurrentPauseState();

    // Drops every singleton (registered or already closed): a clean slate for a second boot in
    // one process (tests, the headless host). Registered ones are destroyed first; the quit
    // they went through is over afterwards.
    static void Reset();

    static size_t SingletonCount();

private:
    struct State {
        std::unordered_map<std::type_index, ISingleton*> SingletonTypes;
        std::vector<ISingleton*> Singletons; // a stack: back() is the last registered
        std::vector<ISingletonUpdate*> Updates;
        std::vector<ISingleton*> UpdateOwners;
        std::vector<ISingletonLateUpdate*> LateUpdates;
        std::vector<ISingleton*> LateUpdateOwners;
        std::vector<std::unique_ptr<ISingleton>> owned; // closed ones stay until Reset
        PauseQuery pauseQuery = nullptr;
    };
    static State& S();
};

} // namespace Quarvel
