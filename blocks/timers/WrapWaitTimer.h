#pragma once
// An awaitable wait on the real-time timer service with its own cancellation. Not saved.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"

#include <cstdint>
#include <memory>

namespace Quarvel {

class WrapWaitTimer final : public Entity {
    KIV_ENTITY(WrapWaitTimer)

public:
    bool hasTimer = false;
    // Made by each start. Shared with the wait it serves, so a wait that a later start has
    // replaced still cancels through a live token.
    std::shared_ptr<KivCancellationToken> cancellationToken;
};

class WrapWaitTimerSystem {
public:
    // Waits `duration` ms of wall-clock time; completes early when Stop cancels it. A failure of
    // the wait (no timer service) reaches the caller through the task.
    static KivTask<> Start(Ref<WrapWaitTimer> self, int64_t duration);
    // Cancels the current wait, which then completes at once and clears hasTimer.
    static void Stop(WrapWaitTimer& self);
};

} // namespace Quarvel
