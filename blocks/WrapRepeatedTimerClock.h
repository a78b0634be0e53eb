#pragma once
// The clock every timer block registers on: the unscaled millisecond clock of the time scale,
// which stands still while the game is paused and ignores the game's time scale.
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"

namespace Quarvel {

// Null before the time scale exists (or after it has gone).
inline ScaleTimerComponent* UnscaledTimerClock() {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr || timeScale->IsDisposed()) return nullptr;
    return timeScale->UnscaleTimerComponent.get();
}

// Removes the timer `*id` from the unscaled clock and sets `*id` to 0 (also without a clock).
inline void RemoveUnscaledTimer(int64_t* id) {
    if (ScaleTimerComponent* clock = UnscaledTimerClock()) ScaleTimerComponentSystem::Remove(*clock, id);
    else *id = 0;
}

} // namespace Quarvel
