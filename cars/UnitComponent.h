#pragma once
// The units of a scene: each one a child under its Id. Not saved; the current scene gets one
// when it is made.
#include "cars/Unit.h"
#include "cars/UnitType.h"
#include "core/Entity.h"
#include "core/EntityScene.h"

#include <cstdint>
#include <string_view>

namespace Quarvel {

class UnitComponent final : public Entity {
    KIV_ENTITY(UnitComponent)
    KIV_COMPONENT_OF(EntityScene)
};

class UnitComponentSystem {
public:
    // The scene's UnitComponent; throws std::logic_error "<caller>: the scene <name> has no
    // UnitComponent" without one.
    static UnitComponent& Require(const EntityScene& scene, std::string_view caller);
    // A new unit from the object pool, with a fresh Id and the ConfigIdComponent of
    // `info.configId`. Its type is left to the caller.
    static Unit* Create(UnitComponent& self, const UnitCreateInfo& info);
    // Adopts a unit made or loaded elsewhere.
    static void Add(UnitComponent& self, Unit& unit);
    // The unit of that Id, or null.
    static Unit* Get(const UnitComponent& self, int64_t id);
    // Disposes the unit of that Id when there is one.
    static void Remove(UnitComponent& self, int64_t id);
};

} // namespace Quarvel
