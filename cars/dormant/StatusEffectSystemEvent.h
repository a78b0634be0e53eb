#pragma once
// Passes unit events on to the effects of the unit. The walk is over a copy of the effect list,
// so an effect that removes itself in its Run does not disturb it.
#include "cars/dormant/StatusEffect.h"

#include <any>
#include <utility>

namespace Quarvel {

class StatusEffectSystemEvent {
public:
    template <class A>
    static void CheckSpawnUnitEvent(Unit& unit, A argument) {
        ForEachEffect(unit, std::any(std::move(argument)), &SpawnUnitEvent);
    }
    template <class A>
    static void CheckUnitBeforeTakeDamageEvent(Unit& unit, A argument) {
        ForEachEffect(unit, std::any(std::move(argument)), &UnitBeforeTakeDamageEvent);
    }
    template <class A>
    static void CheckUnitAfterTakeDamageEvent(Unit& unit, A argument) {
        ForEachEffect(unit, std::any(std::move(argument)), &UnitAfterTakeDamageEvent);
    }

    static void SpawnUnitEvent(StatusEffect& statusEffect, const std::any& argument);
    static void UnitBeforeTakeDamageEvent(StatusEffect& statusEffect, const std::any& argument);
    static void UnitAfterTakeDamageEvent(StatusEffect& statusEffect, const std::any& argument);

private:
    // Throws when the unit has no StatusEffectComponent.
    static void ForEachEffect(Unit& unit, const std::any& argument, void (*step)(StatusEffect&, const std::any&));
};

} // namespace Quarvel
