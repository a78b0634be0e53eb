#pragma once
// Saves a unit together with its cached components (see UnitCacheComponent) into the save
// database, and puts them together again at load.
#include "cars/Unit.h"
#include "core/EntityCore.h"
#include "core/EntityScene.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class DBComponent;

class UnitCacheHelper {
public:
    // Registers the unit and each cached component it has. The database keeps the live objects,
    // so every later save writes their current state. Throws std::logic_error without a save
    // database or a unit cache.
    static void UpdateComponents(Unit& unit);
    // Registers the unit's component of that class; one the unit lacks is logged as null by the
    // database and nothing is registered.
    static void UpdateComponent(EntityScene& scene, Unit& unit, const EntityType& type);
    template <class T>
    static void UpdateComponent(EntityScene& scene, Unit& unit) {
        UpdateComponent(scene, unit, T::StaticType());
    }
    // The saved unit of that Id adopted by the scene's UnitComponent (its saved members and its
    // deserialize steps restored on the way), then its cached components attached; null when the
    // database holds no such unit. Throws std::logic_error without a save database, a unit cache
    // or a UnitComponent in the scene, and "entity already has component: ..." when the unit
    // holds a cached class already.
    static Unit* GetUnit(EntityScene& scene, int64_t unitId);

    // Why a save database just read (not attached yet) would not give the player back, or the
    // empty text when it would: a player component names a unit the database lacks, or units are
    // saved and no player component names one.
    static std::string CheckSavedPlayer(const DBComponent& database);
};

} // namespace Quarvel
