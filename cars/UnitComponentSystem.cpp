/*
 * Treats a scene's UnitComponent as the container of its units, which are its children: they are
 * looked up by Id and removed by disposing them.
 */
#include "cars/UnitComponent.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

UnitComponent& UnitComponentSystem::Require(const EntityScene& scene, std::string_view caller) {
    auto* units = scene.GetComponent<UnitComponent>();
    if (units == nullptr)
        throw std::logic_error(std::string(caller) + ": the scene " + scene.Name + " has no UnitComponent");
    return *units;
}

// Only configId is read here; UnitFactory::CreateUnit stores the unitType on the unit afterwards.
Unit* UnitComponentSystem::Create(UnitComponent& self, const UnitCreateInfo& info) {
    return self.AddChild<Unit>(FromPool, info.configId);
}

void UnitComponentSystem::Add(UnitComponent& self, Unit& unit) { self.AddChild(unit); }

Unit* UnitComponentSystem::Get(const UnitComponent& self, int64_t id) { return self.GetChild<Unit>(id); }

void UnitComponentSystem::Remove(UnitComponent& self, int64_t id) {
    // An Id without a unit is ignored, so a repeated removal does nothing.
    if (Unit* unit = Get(self, id)) unit->Dispose();
}

} // namespace Quarvel
