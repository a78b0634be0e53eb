#pragma once
// What the status-effect handlers publish on their unit's scene.
#include "cars/Unit.h"
#include "core/Ref.h"

#include <cstdint>

namespace Quarvel {

// Awaited when a stop-attack effect starts to run.
struct StopAttackStatusEffectApplyEvent {
    Ref<Unit> unit;
};
// When a stop-attack effect is removed.
struct StopAttackStatusEffectRemoveEvent {
    Ref<Unit> unit;
};
// After a heal; `value` is the amount added before the cap at the maximum.
struct UnitAfterHealingEvent {
    Ref<Unit> unit;
    int32_t value = 0;
};

} // namespace Quarvel
