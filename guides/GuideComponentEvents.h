#pragma once
// The dialog guide's lines that wait for the beginner guide advance through its step triggers on
// the dynamic bus while a step runs. With no step running (that guide done, or a save resumed
// past it) the same deeds reach the dialog guide here, on the ordinary bus, so that it can still
// reach its end and unlock the quests.
#include "cars/EquipmentEvents.h"
#include "core/AEvent.h"
#include "merge/MergeEvents.h"
#include "world/WorldEvents.h"

namespace Quarvel {

class TypeRegistry;

template <class E>
class GuideCheckWithoutBeginnerStep final : public AEvent<E> {
protected:
    KivTask<> Run(EntityScene& scene, E a) override;
};

using DrawItemEventGuideCheck = GuideCheckWithoutBeginnerStep<DrawItemEvent>;
// A part fitted: the slot's dynamic event has no ordinary twin, the exchange that follows it has.
using EquipmentSlotExchangeEventGuideCheck = GuideCheckWithoutBeginnerStep<EquipmentSlotExchangeEvent>;
using IdleInComeLevelUpEventGuideCheck = GuideCheckWithoutBeginnerStep<IdleInComeLevelUpEvent>;
using IdleOnTapEventGuideCheck = GuideCheckWithoutBeginnerStep<IdleOnTapEvent>;
using NewMergeItemEventGuideCheck = GuideCheckWithoutBeginnerStep<NewMergeItemEvent>;

// True while a step of the player's beginner guide runs (its triggers then check the dialog).
bool BeginnerStepRuns(const Entity& anyEntity);

void RegisterGuideComponentEvents(TypeRegistry& r);

} // namespace Quarvel
