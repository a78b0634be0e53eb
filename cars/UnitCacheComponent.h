#pragma once
// Which component classes the unit cache keeps beside their unit: those marked IUnitCache. They
// are saved as records of their own, keyed by the unit's Id, not inside the unit record.
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Systems.h"

#include <string>
#include <vector>

namespace Quarvel {

class UnitCacheComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(UnitCacheComponent)
    KIV_COMPONENT_OF(EntityScene)

public:
    // Set by the awake system, cleared by the destroy system.
    inline static UnitCacheComponent* Instance = nullptr;

    // Full names of the cached classes, in the registry's order.
    std::vector<std::string> unitCacheKeyList;
};

class UnitCacheComponentSystem {
public:
    class UnitCacheComponentAwakeSystem final : public AwakeSystem<UnitCacheComponent> {
    protected:
        void Awake(UnitCacheComponent& self) override;
    };
    class UnitCacheComponentDestroySystem final : public DestroySystem<UnitCacheComponent> {
    protected:
        void Destroy(UnitCacheComponent& self) override;
    };
};

} // namespace Quarvel
