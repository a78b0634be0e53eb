#pragma once
// The wheel of the turntable: which wheel row it spins, the last drawn slice and what it paid.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"
#include "tables/rows/GuideRows.h"

#include <cstdint>

namespace Quarvel {

class TurntableComponent;

class LuckyTurntable final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(LuckyTurntable)

public:
    int32_t configId = 0;
    DocTurntableRewardProbability reward; // not saved: the slice of the running or last spin
    double rewardTotalCount = 0;          // not saved: what the last spin paid

    // The TbTurntableReward row of configId; a missing row throws the table's not-found error.
    const DocTurntable& DocData() const;

    KIV_SAVED(9056, &LuckyTurntable::componentsDB, &LuckyTurntable::configId, &LuckyTurntable::childrenDB,
              &LuckyTurntable::Id)
};

// One started spin: the slice drawn and what it paid. index -1: nothing spun, counted or paid.
struct TurntableSpin {
    int32_t index = -1;
    double paid = 0;
    bool Spun() const { return index >= 0; }
};

class LuckyTurntableSystem {
public:
    // Draws, counts and pays one spin at once, so a spin cut short by a quit is never lost or
    // paid twice; the wheel's turn only shows it. The day's first spin takes slice 0. A wheel
    // that draws nothing or a slice of an unknown type spins nothing, with one error.
    static TurntableSpin StartSpin(TurntableComponent& turntable);

    // Whole degrees per slice: 360 / slices in integer division, 0 for an empty wheel.
    static int32_t RewardAngle(size_t slices) { return slices == 0 ? 0 : static_cast<int32_t>(360 / slices); }
    // The wheel's absolute end angle for slice `index`: clockwise through the extra turns, so the
    // slice placed at index x angle counter-clockwise ends under the pointer.
    static float TargetAngle(int32_t extraTurns, int32_t index, int32_t rewardAngle) {
        return -static_cast<float>(extraTurns * 360 + index * rewardAngle);
    }
    // The flicker's step in whole milliseconds and its toggles: two per flash, ending as it began.
    static int32_t FlickerIntervalMs(float seconds) { return static_cast<int32_t>(seconds * 1000); }
    static int32_t FlickerToggles(int32_t flashes) { return flashes < 0 ? 0 : flashes * 2; }

    class LuckyTurntableAwakeSystem final : public AwakeSystem<LuckyTurntable, int32_t> {
    protected:
        void Awake(LuckyTurntable& self, int32_t configId) override { self.configId = configId; }
    };
};

} // namespace Quarvel
