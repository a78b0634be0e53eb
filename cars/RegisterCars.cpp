#include "cars/RegisterCars.h"

#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitComponent.h"
#include "core/PackHelper.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterCarsSaveFormats() { RegisterSaveClasses<Unit, GarageSpotComponent>(); }

void RegisterCars(TypeRegistry& r) {
    r.Entity<Unit>();
    r.System<UnitSystem::UnitAwakeSystem>();
    r.System<UnitSystem::UnitDeserializeSystem>();
    r.Entity<UnitComponent>();
    r.Entity<UnitCacheComponent>();
    r.Entity<GarageSpotComponent>();
    r.System<UnitCacheComponentSystem::UnitCacheComponentAwakeSystem>();
    r.System<UnitCacheComponentSystem::UnitCacheComponentDestroySystem>();
    RegisterCarsSaveFormats();
}

} // namespace Quarvel
