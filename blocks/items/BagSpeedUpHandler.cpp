/*
 * Decides whether the speed-up prop may be used and applies the Value and Duration of its row to
 * the unit's cars. CanUse looks only at the chase, while Use also covers the race view's
 * controllers; Start tests each controller on its own, so one that is already speeding up does not
 * hold back the others.
 */
#include "blocks/items/BagSpeedUpHandler.h"

#include "blocks/items/Item.h"
#include "blocks/items/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "escape/CityEscapeComponent.h"
#include "escape/view/UnitEscapeView.h"
#include "race/view/UnitRaceView.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

// A missing link, be it the scene, the chase component or the current stage, counts as not
// started.
bool ChaseStarted(const Entity& userUnit) {
    EntityScene* scene = EntitySceneHelper::DomainScene(userUnit);
    const auto* chase = scene == nullptr ? nullptr : scene->GetComponent<CityEscapeComponent>();
    const CityEscape* stage = chase == nullptr ? nullptr : CityEscapeComponentSystem::GetCurrent(*chase);
    return stage != nullptr && stage->isStart;
}

BaseCar* ChaseCar(const Entity& userUnit) {
    const auto* view = userUnit.GetComponent<UnitEscapeView>();
    return view == nullptr ? nullptr : view->car.Get();
}

// A controller already in a speed-up is left alone.
template <class C>
void Start(C* controller, const DocProp& prop) {
    if (controller != nullptr && !(controller->speedUpResetTime > 0))
        controller->UseSpeedUpItem(prop.Value, prop.Duration).Coroutine();
}

} // namespace

bool BP_SpeedUp::CanUse(Item&, Entity& userUnit) {
    if (!ChaseStarted(userUnit)) return false;
    const BaseCar* car = ChaseCar(userUnit);
    // Without a chase car there is no drift or speed-up to refuse for; Start later skips the null
    // controller.
    if (car == nullptr) return true;
    return !(car->speedUpResetTime > 0) && !car->isDrifting;
}

KivTask<> BP_SpeedUp::Use(Ref<Item> item, Ref<Entity> userUnit) {
    // The throwing lookup fits here, since BagHelper::Use has already found this row.
    const DocProp& prop = ItemHelper::LoadedTables().TbProp.Get(item->configId);
    if (const auto* race = userUnit->GetComponent<UnitRaceView>()) {
        Start(race->carController.Get(), prop);
        Start(race->trackCarController.get(), prop);
    }
    Start(ChaseCar(*userUnit), prop);
    co_return;
}

} // namespace Quarvel
