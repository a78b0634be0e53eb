/*
 * Showing finishes at once because the timed hiding runs as a separate coroutine that nobody
 * awaits.
 */
#include "ads/window/UIAdNotReady.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "ui/window/UIWindowClose.h"

namespace Quarvel {

namespace {

KivTask<> HideLater(Ref<UIAdNotReady> self) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr || !time->UnscaleTimerComponent) co_return;
    // Read before the wait, so a timer that runs out late does not close a window whose entity has
    // since been disposed or given another id.
    const int64_t instance = self->InstanceId();
    co_await ScaleTimerComponentSystem::WaitAsync(time->UnscaleTimerComponent, UIAdNotReadySystem::ShowMilliseconds);
    if (self->IsDisposed() || self->InstanceId() != instance) co_return;
    HideOwnWindow(*self);
}

} // namespace

KivTask<> UIAdNotReadySystem::ShowWindowAsync(Ref<UIAdNotReady> self) {
    HideLater(std::move(self)).Coroutine();
    co_return;
}

} // namespace Quarvel
