#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Quarvel {

// Cancels the waits registered on it, once. A waiter adds its cancel action with Add and removes it
// with the returned handle when its wait ends normally (callables cannot be compared, so the
// handle stands in for the callable). After Cancel the token is disposed for good.
// Main thread only.
class KivCancellationToken {
public:
    using Action = std::function<void()>;

    // Names one added action; 0 names none.
    struct Handle {
        std::uint64_t id = 0;
        explicit operator bool() const noexcept { return id != 0; }
    };

    KivCancellationToken();
    KivCancellationToken(const KivCancellationToken&) = delete;
    KivCancellationToken& operator=(const KivCancellationToken&) = delete;

    // Throws std::logic_error on a cancelled token.
    Handle Add(Action action);
    // Nothing on a cancelled token or for a handle that names no action of this token.
    void Remove(Handle handle);
    bool IsDispose() const noexcept { return !actions.has_value(); }
    // Runs every action once, in the order they were added; nothing on a cancelled token.
    void Cancel();

private:
    struct Entry {
        std::uint64_t id;
        Action action;
    };

    void Invoke();

    std::optional<std::vector<Entry>> actions; // empty once cancelled
    std::uint64_t lastId = 0;
};

} // namespace Quarvel
