#include "cars/UnitComponent.h"

namespace Quarvel {

Unit* UnitComponentSystem::Create(UnitComponent& self, const UnitCreateInfo& info) {
    return self.AddChild<Unit>(FromPool, info.configId);
}

void UnitComponentSystem::Add(UnitComponent& self, Unit& unit) { self.AddChild(unit); }

Unit* UnitComponentSystem::Get(const UnitComponent& self, int64_t id) { return self.GetChild<Unit>(id); }

void UnitComponentSystem::Remove(UnitComponent& self, int64_t id) {
    if (Unit* unit = Get(self, id)) unit->Dispose();
}

} // namespace Quarvel
