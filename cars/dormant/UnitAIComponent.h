#pragma once
// A unit's behaviour layer: once a second (unscaled) it walks its AI configurations in table
// order and runs the first whose handler agrees, cancelling the one that ran before.
#include "cars/dormant/AUnitAIHandler.h"
#include "cars/Unit.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/Systems.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Quarvel {


class UnitAIComponent final : public Entity, public IAwake<int32_t>, public IDestroy {
    KIV_ENTITY(UnitAIComponent)
    KIV_COMPONENT_OF(Unit)

public:
    int32_t configId = 0; // the TbUnitAI row
    std::shared_ptr<KivCancellationToken> cancellationToken; // of the running execution
    int64_t timer = 0;    // the check timer; 0 when stopped
    int32_t current = 0;  // Id of the configuration executing; 0 when none
    int64_t timeInterval = 0;
    // One handler per configuration name.
    std::unordered_map<std::string, std::unique_ptr<AUnitAIHandler>> handlers;
};

class UnitAIComponentSystem {
public:
    // Makes the handlers of the row's configurations. Throws for a name without a registered
    // class, two configurations of one name, or no live registry; handlers made before stay.
    static void Load(UnitAIComponent& self);
    // Starts the check timer unless it runs.
    static void Start(UnitAIComponent& self);
    // One check: the first applying configuration becomes current.
    static void Check(UnitAIComponent& self);
    // Cancels the running execution and stops the timer.
    static void Stop(UnitAIComponent& self);
    // Cancels the running execution.
    static void Cancel(UnitAIComponent& self);

    // The interval is set before the handlers load, so a component whose load failed still checks.
    class UnitAIComponentAwakeSystem final : public AwakeSystem<UnitAIComponent, int32_t> {
    protected:
        void Awake(UnitAIComponent& self, int32_t configId) override;
    };
    class UnitAIComponentDestroySystem final : public DestroySystem<UnitAIComponent> {
    protected:
        void Destroy(UnitAIComponent& self) override;
    };
};

class AITimer final : public ATimer<UnitAIComponent> {
protected:
    void Run(UnitAIComponent* self) override {
        if (self != nullptr) UnitAIComponentSystem::Check(*self);
    }
};

} // namespace Quarvel
