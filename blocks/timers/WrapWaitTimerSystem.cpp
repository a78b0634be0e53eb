/*
 * Runs one awaited wait per Start call and keeps its cancellation token in the component, where
 * Stop can reach it.
 */
#include "blocks/timers/WrapWaitTimer.h"

#include "core/TimerComponent.h"

#include <stdexcept>

namespace Quarvel {

KivTask<> WrapWaitTimerSystem::Start(Ref<WrapWaitTimer> self, int64_t duration) {
    TimerComponent* timer = TimerComponent::Instance();
    // Tested before any state changes, so a failed start leaves hasTimer and the token as they
    // were.
    if (timer == nullptr) throw std::logic_error("WrapWaitTimer: there is no timer service");
    self->hasTimer = true;
    std::shared_ptr<KivCancellationToken> token = std::make_shared<KivCancellationToken>();
    self->cancellationToken = token;
    co_await timer->WaitAsync(duration, token.get());
    self->hasTimer = false;
}

void WrapWaitTimerSystem::Stop(WrapWaitTimer& self) {
    // Before the first Start there is no token and nothing to cancel.
    if (self.cancellationToken) self.cancellationToken->Cancel();
}

} // namespace Quarvel
