#pragma once
// A one-shot timer on the unscaled clock at an absolute time, calling the owner (the block's
// parent) through its invoke type. The id stays after it fired: the owner's handler calls Stop
// before the block can start again. Not saved.
#include "core/Entity.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapOnceTimer final : public Entity, public IDestroy {
    KIV_ENTITY(WrapOnceTimer)

public:
    int64_t timerId = 0; // 0 when none
    int32_t timerInvokeType = 0;
};

class WrapOnceTimerSystem {
public:
    // Fires when the unscaled clock reaches `tillTime` (ms since 1970). False while a timer is held
    // or without a clock.
    static bool Start(WrapOnceTimer& self, int32_t invokeType, int64_t tillTime);
    static bool CanStart(const WrapOnceTimer& self) { return self.timerId == 0; }
    static bool HasTimer(const WrapOnceTimer& self) { return self.timerId > 0; }
    static void Stop(WrapOnceTimer& self);

    class WrapOnceTimerDestroySystem final : public DestroySystem<WrapOnceTimer> {
    protected:
        void Destroy(WrapOnceTimer& self) override { Stop(self); }
    };
};

} // namespace Quarvel
