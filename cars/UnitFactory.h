#pragma once
// Makes units with the components of their type, loads saved ones, and finds or makes the player.
#include "cars/Unit.h"
#include "cars/UnitType.h"
#include "core/EntityScene.h"

#include <cstdint>

namespace Quarvel {

class UnitFactory {
public:
    // A unit in the scene's UnitComponent with the components of its type. It is not registered
    // for saving; callers that keep it across runs call UnitCacheHelper::UpdateComponents.
    // A type other than Player, Car or Obstacle throws std::out_of_range before any unit is
    // added; a config id without a row throws the table's not-found error.
    static Unit* CreateUnit(EntityScene& scene, const UnitCreateInfo& info);
    // The saved unit of that Id with the given type, or null for an Id of 0 or less or one the
    // save database does not hold. A loaded car's slots are mended (EquipmentHelper::
    // CheckLoadedSlots); a loaded player gets the components an older save lacks.
    static Unit* LoadUnit(EntityScene& scene, int64_t unitId, UnitType unitType);
    // The player unit of the current scene: the saved one of the PlayerComponent's myId, else a
    // new one whose Id goes into myId and which is registered for saving. The caller adds the
    // UnitComponent to the scene first. Throws std::logic_error when the scene has no client
    // scene or the client scene no PlayerComponent.
    static Unit* CreatePlayer(EntityScene& currentScene);

private:
    static void AddCarComponents(Unit& unit, const DocUnit& row);
    static void AddPlayerComponents(Unit& unit);
    static void AddMissingPlayerComponents(Unit& unit);
    // A UnitAIComponent woken with the row's AIId and started, when that is above 0.
    static void AddUnitAI(Unit& unit, const DocUnit& row);
};

} // namespace Quarvel
