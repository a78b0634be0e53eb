#pragma once
// A plain repeated timer on the unscaled clock whose ticks call the owner (the block's parent)
// through the invoke type it was started with. Not saved.
#include "core/Entity.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapRepeatedTimer final : public Entity, public IDestroy {
    KIV_ENTITY(WrapRepeatedTimer)

public:
    int64_t timerId = 0; // 0 when none
    int32_t timerInvokeType = 0;
    int64_t period = 0;  // the period of the last start, kept for ReStart
};

class WrapRepeatedTimerSystem {
public:
    // Registers a repeated timer of `period` ms (0 means one second). False while a timer is held,
    // and false when no timer could be made: a period under 100 ms (the clock logs it) or no clock.
    static bool Start(WrapRepeatedTimer& self, int32_t invokeType, int64_t period = 0);
    static bool CanStart(const WrapRepeatedTimer& self) { return self.timerId == 0; }
    static bool HasTimer(const WrapRepeatedTimer& self) { return self.timerId > 0; }
    static void Stop(WrapRepeatedTimer& self);
    // Stop, then Start with the stored invoke type and period.
    static bool ReStart(WrapRepeatedTimer& self);

    class WrapRepeatedTimerDestroySystem final : public DestroySystem<WrapRepeatedTimer> {
    protected:
        void Destroy(WrapRepeatedTimer& self) override { Stop(self); }
    };
};

} // namespace Quarvel
