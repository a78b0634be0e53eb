#pragma once
// The clock every timer block registers on: the unscaled millisecond clock of the time scale,
// which stands still while the game is paused and ignores the game's time scale.
#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"

#include <string>

namespace Quarvel {

// Null before the time scale exists (or after it has gone).
inline ScaleTimerComponent* UnscaledTimerClock() {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr || timeScale->IsDisposed()) return nullptr;
    return timeScale->UnscaleTimerComponent.get();
}

// The clock, or null with an error naming the block that could not start without it.
inline ScaleTimerComponent* UnscaledTimerClockOrLog(const char* block) {
    ScaleTimerComponent* clock = UnscaledTimerClock();
    if (clock == nullptr) LogPrinter::Error(std::string(block) + ": there is no unscaled timer clock");
    return clock;
}

// Removes the timer `*id` from the unscaled clock and sets `*id` to 0 (also without a clock).
inline void RemoveUnscaledTimer(int64_t* id) {
    if (ScaleTimerComponent* clock = UnscaledTimerClock()) ScaleTimerComponentSystem::Remove(*clock, id);
    else *id = 0;
}

} // namespace Quarvel
