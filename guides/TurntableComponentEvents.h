#pragma once
// The turntable's events and their handlers.
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "core/AEvent.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// Published once, when the turntable unlocks.
struct TurntableUnlockEvent {};
struct TurntableRefreshDailyFreeTimesEvent {};
struct TurntableResetDailyTimesEvent {};
// Published by nothing in the game.
struct GetItemRewardEvent {
    DocReward data;
};

class TurntableUnlockEventUIMainRefresh final : public AEvent<TurntableUnlockEvent> {
protected:
    KivTask<> Run(EntityScene& scene, TurntableUnlockEvent a) override;
};

class GetItemRewardEventShowLuckyTurnTable final : public AEvent<GetItemRewardEvent> {
protected:
    KivTask<> Run(EntityScene&, GetItemRewardEvent) override { co_return; }
};

class DailyMidnightCycleEventTurntableReset final : public AEvent<DailyMidnightCycleEvent> {
protected:
    KivTask<> Run(EntityScene& scene, DailyMidnightCycleEvent a) override;
};

} // namespace Quarvel
