#pragma once
// The events of the idle world.
#include "core/Ref.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/World.h"

namespace Quarvel {

struct ShowWorldEvent {
    Ref<World> data;
};
struct HideWorldEvent {
    Ref<World> data;
};
struct WorldUnlockEvent {
    Ref<World> data;
};

// One income payment: `income` is the period's exact amount, `time` the period in seconds.
struct IdleAddIncomeEvent {
    Ref<IdleInComeComponent> data;
    double income = 0;
    float time = 0;
};
struct IdleInComeLevelUpEvent {};

// An accepted tap; `playAnim` is false for the automatic tap.
struct IdleOnTapEvent {
    Ref<IdleTapComponent> data;
    bool playAnim = false;
};
struct IdleTapFinishEvent {};
struct IdleTapTipTimerStartEvent {};
struct IdleTapTipTimerFinishEvent {};

} // namespace Quarvel
