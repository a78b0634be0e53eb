/*
 * Decides whether the speed-up prop may be used and starts it on the user's car controllers,
 * reaching both the chase and the cars through the hooks of BagSpeedUpServices. CanUse looks at
 * the chase car alone, while Use visits three controllers and skips those that are absent or busy.
 * Use does not repeat the check of CanUse, so the caller has to ask first.
 */
#include "blocks/BagSpeedUpHandler.h"

#include "blocks/Item.h"
#include "blocks/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

std::optional<SpeedUpControllerState> ControllerOf(Entity& unit, SpeedUpController controller) {
    const auto& get = BagSpeedUpServices::Instance().GetController;
    // Calling an empty std::function throws, hence the test before the call.
    return get ? get(unit, controller) : std::nullopt;
}

} // namespace

BagSpeedUpServices& BagSpeedUpServices::Instance() {
    static BagSpeedUpServices services;
    return services;
}

bool BP_SpeedUp::CanUse(Item&, Entity& userUnit) {
    const auto& started = BagSpeedUpServices::Instance().IsCityEscapeStarted;
    EntityScene* scene = EntitySceneHelper::DomainScene(userUnit);
    if (!started || scene == nullptr || !started(*scene)) return false;
    std::optional<SpeedUpControllerState> car = ControllerOf(userUnit, SpeedUpController::EscapeCar);
    // A unit without a chase car has nothing that could be drifting or speeding up, so the prop is
    // allowed.
    if (!car) return true;
    return !(car->speedUpResetTime > 0) && !car->isDrifting;
}

KivTask<> BP_SpeedUp::Use(Ref<Item> item, Ref<Entity> userUnit) {
    const DocProp& prop = ItemHelper::LoadedTables().TbProp.Get(item->configId);
    const auto& start = BagSpeedUpServices::Instance().UseSpeedUpItem;
    for (SpeedUpController controller :
         {SpeedUpController::RaceCar, SpeedUpController::TrackCar, SpeedUpController::EscapeCar}) {
        std::optional<SpeedUpControllerState> state = ControllerOf(*userUnit, controller);
        // A controller already in a speed-up is left alone.
        if (!state || state->speedUpResetTime > 0 || !start) continue;
        start(*userUnit, controller, prop.Value, prop.Duration);
    }
    // Nothing is awaited above, so the speed-ups are started in one go without suspending.
    co_return;
}

} // namespace Quarvel
