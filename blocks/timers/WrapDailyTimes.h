#pragma once
// Uses per day up to a daily maximum. It has no clock: the owner resets it on the daily midnight
// event. Saved with its owner; the maximum is not saved and is set again by the owner.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapDailyTimes final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(WrapDailyTimes)

public:
    int32_t times = 0;
    int32_t maxTimes = 0;

    KIV_SAVED(1004, &WrapDailyTimes::componentsDB, &WrapDailyTimes::times, &WrapDailyTimes::childrenDB,
              &WrapDailyTimes::Id)
};

class WrapDailyTimesSystem {
public:
    static void SetMaxTimers(WrapDailyTimes& self, int32_t value) { self.maxTimes = value; }
    // True while another use is allowed today (times below maxTimes), despite the name.
    static bool IsMax(const WrapDailyTimes& self) { return self.times < self.maxTimes; }
    // One more use, unless the maximum is reached.
    static void AddTimes(WrapDailyTimes& self) {
        if (self.times < self.maxTimes) ++self.times;
    }
    static void ResetTimes(WrapDailyTimes& self) { self.times = 0; }

    class WrapDailyTimesAwakeSystem final : public AwakeSystem<WrapDailyTimes, int32_t> {
    protected:
        void Awake(WrapDailyTimes& self, int32_t maxTimes) override {
            self.times = 0;
            self.maxTimes = maxTimes;
        }
    };
};

} // namespace Quarvel
