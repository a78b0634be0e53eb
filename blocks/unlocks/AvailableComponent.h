#pragma once
// Makes something available after the waiting time of its TbAvailable row, or at once for a price
// that the row sets. Saved with its owner; its count-down is saved as its child, the price is
// rebuilt after a load. The owner passes its timer invoke type and calls Run from its handler.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "tables/CurrencyInfo.h"

#include <cstdint>

namespace Quarvel {

struct DocAvailable;

class AvailableComponent final : public Entity,
                                 public IAwake<int32_t>,
                                 public IDeserialize,
                                 public IDestroy,
                                 public ISerializeToEntity {
    KIV_ENTITY(AvailableComponent)

public:
    int32_t configId = 0;
    bool isAvailable = false;
    Ref<WrapRepeatedRestTimer> actionTimer; // a child entity
    CurrencyInfo currencyInfo;              // the price of skipping the wait; not saved

    // The TbAvailable row of configId; a missing row throws the table's not-found error.
    const DocAvailable& DocData() const;

    KIV_SAVED(1001, &AvailableComponent::componentsDB, &AvailableComponent::configId, &AvailableComponent::childrenDB,
              &AvailableComponent::Id, &AvailableComponent::isAvailable)
};

class AvailableComponentSystem {
public:
    static void OnAwake(AvailableComponent& self);
    // The full price of the row.
    static void InitCurrency(AvailableComponent& self);
    // The int amount falls by CostReduce for every whole 60 ms of elapsed waiting time, down to 0.
    static void RefreshCurrencyCostByTime(AvailableComponent& self);
    // Available at once for a row without waiting time; otherwise starts the wait with the owner
    // as the target.
    static void StartAction(AvailableComponent& self, int32_t invokeType);
    // After a load: available at once without waiting time; otherwise resumes the wait.
    static void ContinueAction(AvailableComponent& self, int32_t invokeType);
    // One tick; true when the wait ended and the thing became available.
    static bool Run(AvailableComponent& self);
    static void FinishAction(AvailableComponent& self) { Available(self); }
    // Sets the flag and stops the wait, once.
    static void Available(AvailableComponent& self);
    static bool IsAvailable(const AvailableComponent& self) { return self.isAvailable; }
    static bool CanAvailable(const AvailableComponent& self) { return !self.isAvailable; }
    static void StopAction(AvailableComponent& self);
    static bool HasTimer(const AvailableComponent& self);

    class AvailableComponentAwakeSystem final : public AwakeSystem<AvailableComponent, int32_t> {
    protected:
        void Awake(AvailableComponent& self, int32_t configId) override {
            self.configId = configId;
            OnAwake(self);
        }
    };
    class AvailableComponentDeserializeSystem final : public DeserializeSystem<AvailableComponent> {
    protected:
        void Deserialize(AvailableComponent& self) override;
    };
    class AvailableComponentDestroySystem final : public DestroySystem<AvailableComponent> {
    protected:
        void Destroy(AvailableComponent& self) override { self.actionTimer = nullptr; }
    };

private:
    static Entity& Owner(AvailableComponent& self);
};

} // namespace Quarvel
