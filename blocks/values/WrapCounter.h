#pragma once
// Counts events up to a maximum; AddCount reports whether the maximum had been reached before
// the call. With maxCount N and steps of 1 the owner therefore acts on every (N + 1)-th event.
// Lives only while the game runs (not saved).
#include "core/Entity.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapCounter final : public Entity, public IAwake<int32_t, bool> {
    KIV_ENTITY(WrapCounter)

public:
    int32_t currentCount = 0;
    int32_t maxCount = 0;
    bool isResetAtMax = false;
};

class WrapCounterSystem {
public:
    static bool IsMaxCount(const WrapCounter& self) { return self.currentCount >= self.maxCount; }
    // Below the maximum: adds `v` and returns false. At or above it: starts again from 0 when
    // isResetAtMax, and returns true.
    static bool AddCount(WrapCounter& self, int32_t v);
    static void ResetCount(WrapCounter& self) { self.currentCount = 0; }

    class WrapCounterAwakeSystem final : public AwakeSystem<WrapCounter, int32_t, bool> {
    protected:
        void Awake(WrapCounter& self, int32_t maxCount, bool isResetAtMax) override {
            self.maxCount = maxCount;
            self.isResetAtMax = isResetAtMax;
        }
    };
};

} // namespace Quarvel
