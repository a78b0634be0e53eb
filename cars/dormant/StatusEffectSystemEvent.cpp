/*
 * Runs one unit event on the effects the unit holds. A Check call wraps the argument and hands
 * ForEachEffect a step; for each live effect that step calls the handler only if it implements the
 * interface of the event.
 */
#include "cars/dormant/StatusEffectSystemEvent.h"

#include <stdexcept>
#include <vector>

namespace Quarvel {

namespace {

template <class I>
void RunOn(StatusEffect& statusEffect, const std::any& argument) {
    AStatusEffectHandler* handler = statusEffect.handler.get();
    // A null handler casts to null and is passed over. Run may remove the effect and with it the
    // handler, so nothing is read afterwards.
    if (auto* system = dynamic_cast<I*>(handler)) system->Run(*handler, statusEffect, argument);
}

} // namespace

void StatusEffectSystemEvent::SpawnUnitEvent(StatusEffect& statusEffect, const std::any& argument) {
    RunOn<IStatusEffectSpawnUnitSystem>(statusEffect, argument);
}

void StatusEffectSystemEvent::UnitBeforeTakeDamageEvent(StatusEffect& statusEffect, const std::any& argument) {
    RunOn<IStatusEffectBeforeTakeDamageSystem>(statusEffect, argument);
}

void StatusEffectSystemEvent::UnitAfterTakeDamageEvent(StatusEffect& statusEffect, const std::any& argument) {
    RunOn<IStatusEffectAfterTakeDamageSystem>(statusEffect, argument);
}

void StatusEffectSystemEvent::ForEachEffect(Unit& unit, const std::any& argument,
                                            void (*step)(StatusEffect&, const std::any&)) {
    auto* component = unit.GetComponent<StatusEffectComponent>();
    if (component == nullptr)
        throw std::logic_error("StatusEffectSystemEvent: unit " + std::to_string(unit.Id) + " has no StatusEffectComponent");
    // An effect removed by an earlier one's Run is skipped by the disposed test, and one added
    // during the walk does not get this event.
    std::vector<Ref<StatusEffect>> effects;
    effects.reserve(component->childDict.size());
    for (auto& [id, effect] : component->childDict) effects.push_back(effect);
    for (Ref<StatusEffect>& effect : effects)
        if (!effect->IsDisposed()) step(*effect, argument);
}

} // namespace Quarvel
