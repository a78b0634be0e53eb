#pragma once
// The quit as the waiting routines see it.
//
// Game::Close begins the quit before it tears anything down. Every place that holds waits (the
// clocks, the real-time timer service, the waiting places, the asset loads) files here the
// action that ends them; Begin runs those actions, so each pending wait completes at once, while
// the tables and scenes still stand. A wait that ends this way, and every wait begun after it,
// ends its routine with the quit exception: the routine stops at that wait instead of running on
// into a torn-down game, and the routine awaiting it stops the same way, up to the top.
//
// The quit exception is no failure: it is no std::exception (so handlers that log what they
// catch let it through), the loggers drop it, and places that catch everything to log or to
// clean up rethrow it (RethrowIfQuit). Main thread only.
#include "core/KivCancellationToken.h"

#include <exception>

namespace Quarvel {

class KivQuit {
public:
    // What a wait throws once the quit has begun.
    struct Cancelled {};

    static bool IsQuitting() noexcept { return quitting_; }
    // Throws Cancelled once the quit has begun; the end of every wait calls it.
    static void ThrowIfQuitting() {
        if (quitting_) throw Cancelled{};
    }
    // The quit exception, for a wait that is completed from outside.
    static std::exception_ptr Exception();
    static bool IsCancelled(const std::exception_ptr& e) noexcept;
    // In a catch-all: passes the quit on, so that no code runs after the wait that the quit ended.
    static void RethrowIfQuit(const std::exception_ptr& e) {
        if (IsCancelled(e)) std::rethrow_exception(e);
    }

    // Files the action that ends a holder's waits; it runs once, at the quit. Nothing is filed
    // (an empty handle) once the quit has begun: waits begun then end at once.
    static KivCancellationToken::Handle Add(KivCancelAction action);
    // Withdraws a filed action (the holder goes); nothing for an empty handle or after the quit.
    static void Remove(KivCancellationToken::Handle& handle);

    // Game::Close, first: marks the quit and ends every filed wait. A second call does nothing.
    static void Begin();
    // A new game in the same process (tests, the headless host): no quit, nothing filed.
    static void Reset();

private:
    static KivCancellationToken& Token();
    static inline bool quitting_ = false;
};

} // namespace Quarvel
