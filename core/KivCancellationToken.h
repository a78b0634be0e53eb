#pragma once
#include "core/KivCancelAction.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quarvel {

// Cancels the waits registered on it, once. A waiter adds its cancel action with Add and removes it
// with the returned handle when its wait ends normally (callables cannot be compared, so the
// handle stands in for the callable). After Cancel the token is disposed for good.
// A wait never keeps a token by pointer across a co_await: it takes a KivCancellationTokenRef,
// which reads null once the token is gone (its owner was freed meanwhile).
// Main thread only.
class KivCancellationToken {
public:
    using Action = KivCancelAction;

    // Names one added action; 0 names none.
    struct Handle {
        std::uint64_t id = 0;
        explicit operator bool() const noexcept { return id != 0; }
    };

    KivCancellationToken();
    ~KivCancellationToken();
    KivCancellationToken(const KivCancellationToken&) = delete;
    KivCancellationToken& operator=(const KivCancellationToken&) = delete;

    // Throws std::logic_error on a cancelled token.
    Handle Add(Action action);
    // Nothing on a cancelled token or for a handle that names no action of this token.
    void Remove(Handle handle);
    bool IsDispose() const noexcept { return !actions.has_value(); }
    // Runs every action once, in the order they were added; nothing on a cancelled token.
    void Cancel();
    // Cancels the token in `token` (if any) and leaves a live token there. The cancelled one is
    // made live again when nothing else holds it, the slot or a ref (so nobody can tell it from
    // a new one, and a handle of before names nothing in it); otherwise a new token is made.
    static void Renew(std::shared_ptr<KivCancellationToken>& token);

private:
    friend class KivCancellationTokenRef;

    struct Entry {
        std::uint64_t id;
        Action action;
    };

    void Invoke();

    std::optional<std::vector<Entry>> actions; // empty once cancelled
    std::vector<Entry> spare;                  // the storage of the cancelled actions, kept for Renew
    std::uint64_t lastId = 0;
    // Points back at the token while it lives; the handles share it.
    std::shared_ptr<KivCancellationToken*> life;
};

// A token as a wait holds it: made from a token pointer (or null), it reads null once that
// token has been destroyed, so a wait that outlives its token's owner neither cancels nor
// withdraws anything. A token that is gone counts as not cancelled.
class KivCancellationTokenRef {
public:
    KivCancellationTokenRef() noexcept = default;
    KivCancellationTokenRef(std::nullptr_t) noexcept {}
    KivCancellationTokenRef(KivCancellationToken* token) : life(token != nullptr ? token->life : nullptr) {}
    KivCancellationTokenRef(KivCancellationToken& token) : life(token.life) {}

    // The token while it lives, else null.
    KivCancellationToken* Get() const noexcept { return life ? *life : nullptr; }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    // The live token has been cancelled.
    bool IsDispose() const noexcept {
        KivCancellationToken* token = Get();
        return token != nullptr && token->IsDispose();
    }
    // Withdraws an action, if the token still lives.
    void Remove(KivCancellationToken::Handle handle) const {
        if (KivCancellationToken* token = Get()) token->Remove(handle);
    }

private:
    std::shared_ptr<KivCancellationToken*> life;
};

} // namespace Quarvel
