/*
 * Lets five ordinary game events advance the dialog guide while the player's unit runs no beginner
 * step. One template holds the shared check, and the register function hands its five forms to the
 * type registry.
 */
#include "guides/GuideComponentEvents.h"

#include "cars/UnitHelper.h"
#include "core/TypeRegistry.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/GuideComponent.h"

namespace Quarvel {

bool BeginnerStepRuns(const Entity& anyEntity) {
    Unit* unit = UnitHelper::GetMyUnit(anyEntity);
    // A missing unit or component gives false, so the dialog check then goes ahead as if no step
    // ran.
    const auto* guides = unit != nullptr ? unit->GetComponent<BeginnerGuideComponent>() : nullptr;
    return guides != nullptr && BeginnerGuideComponentSystem::IsRunning(*guides);
}

template <class E>
KivTask<> GuideCheckWithoutBeginnerStep<E>::Run(EntityScene& scene, E) {
    GuideComponent* guide = GuideComponentSystem::Of(scene);
    if (guide != nullptr && !GuideComponentSystem::IsFinish(*guide) && !BeginnerStepRuns(scene)) GuideComponentSystem::Check(*guide);
    co_return;
}

// The template's Run has its body in this source file, so an event without an instantiation here
// would fail to link.
template class GuideCheckWithoutBeginnerStep<DrawItemEvent>;
template class GuideCheckWithoutBeginnerStep<EquipmentSlotExchangeEvent>;
template class GuideCheckWithoutBeginnerStep<IdleInComeLevelUpEvent>;
template class GuideCheckWithoutBeginnerStep<IdleOnTapEvent>;
template class GuideCheckWithoutBeginnerStep<NewMergeItemEvent>;

void RegisterGuideComponentEvents(TypeRegistry& r) {
    r.Event<DrawItemEventGuideCheck>();
    r.Event<EquipmentSlotExchangeEventGuideCheck>();
    r.Event<IdleInComeLevelUpEventGuideCheck>();
    r.Event<IdleOnTapEventGuideCheck>();
    r.Event<NewMergeItemEventGuideCheck>();
}

} // namespace Quarvel
