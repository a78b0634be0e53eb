#include "core/KivQuit.h"

#include <memory>

namespace Quarvel {

namespace {
// Kept across games and renewed, so a handle of an earlier game names nothing in a later one.
std::shared_ptr<KivCancellationToken>& Slot() {
    static std::shared_ptr<KivCancellationToken> token = std::make_shared<KivCancellationToken>();
    return token;
}
} // namespace

KivCancellationToken& KivQuit::Token() { return *Slot(); }

std::exception_ptr KivQuit::Exception() {
    static const std::exception_ptr cancelled = std::make_exception_ptr(Cancelled{});
    return cancelled;
}

bool KivQuit::IsCancelled(const std::exception_ptr& e) noexcept {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

KivCancellationToken::Handle KivQuit::Add(KivCancelAction action) {
    if (quitting_ || Token().IsDispose()) return {};
    return Token().Add(std::move(action));
}

void KivQuit::Remove(KivCancellationToken::Handle& handle) {
    if (handle) Token().Remove(handle);
    handle = {};
}

void KivQuit::Begin() {
    if (quitting_) return;
    quitting_ = true;
    // Each action ends its holder's waits; the routines behind them unwind right here.
    Token().Cancel();
}

void KivQuit::Reset() {
    quitting_ = false;
    KivCancellationToken::Renew(Slot());
}

} // namespace Quarvel
