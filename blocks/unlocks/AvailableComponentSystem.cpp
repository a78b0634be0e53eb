/*
 * Drives a wait that ends in a flag, together with a price worked out from the time that is left.
 * The owner starts or continues the wait, and its timer handler then calls Run, which sets the
 * flag once the count-down child reports its end. A row without waiting time goes straight to the
 * flag. These paths meet in Available, which also stops the child.
 */
#include "blocks/unlocks/AvailableComponent.h"

#include "core/LogPrinter.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <algorithm>
#include <stdexcept>

namespace Quarvel {

const DocAvailable& AvailableComponent::DocData() const {
    return TableConfigHelper::RequireLoaded("AvailableComponent: the tables are not loaded").tables->TbAvailable.Get(configId);
}

Entity& AvailableComponentSystem::Owner(AvailableComponent& self) {
    Entity* owner = self.Parent();
    if (owner == nullptr) throw std::logic_error("AvailableComponent has no owner");
    return *owner;
}

void AvailableComponentSystem::OnAwake(AvailableComponent& self) {
    self.isAvailable = false;
    self.actionTimer = self.AddChild<WrapRepeatedRestTimer>();
    InitCurrency(self);
    RefreshCurrencyCostByTime(self);
}

void AvailableComponentSystem::InitCurrency(AvailableComponent& self) {
    const DocAvailable& row = self.DocData();
    self.currencyInfo = CurrencyInfo{row.CostType, static_cast<double>(row.Cost), row.Cost};
}

void AvailableComponentSystem::RefreshCurrencyCostByTime(AvailableComponent& self) {
    const DocAvailable& row = self.DocData();
    int64_t restTime = self.actionTimer ? self.actionTimer->restTime : 0;
    // With Cost 100, CostReduce 5, CostTime 600 and restTime 250, 350 ms have passed. 350 / 60
    // gives 5 whole steps, so 25 comes off and the price is 75. The 64-bit operands keep the
    // product from overflowing an int.
    int64_t reduce = int64_t{row.CostReduce} * ((int64_t{row.CostTime} - restTime) / 60);
    // A wait long enough to take off more than the price makes it free, never a gain.
    self.currencyInfo.value = static_cast<int32_t>(std::max<int64_t>(int64_t{row.Cost} - reduce, 0));
}

void AvailableComponentSystem::StartAction(AvailableComponent& self, int32_t invokeType) {
    const DocAvailable& row = self.DocData();
    // Zero or negative waiting time needs no timer and no target, so this path works even without
    // an owner.
    if (row.CostTime <= 0) return Available(self);
    WrapRepeatedRestTimerSystem::Start(*self.actionTimer, invokeType, row.CostTime, Owner(self));
}

void AvailableComponentSystem::ContinueAction(AvailableComponent& self, int32_t invokeType) {
    const DocAvailable& row = self.DocData();
    if (row.CostTime <= 0) return Available(self);
    // No duration is passed: the wait goes on from what the child already holds, while StartAction
    // hands over the full CostTime.
    WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.actionTimer, invokeType, Owner(self));
}

bool AvailableComponentSystem::Run(AvailableComponent& self) {
    // The child is used without a null test, so Run needs the timer that OnAwake or Deserialize
    // has set and that Destroy clears.
    if (!WrapRepeatedRestTimerSystem::Run(*self.actionTimer)) return false;
    Available(self);
    return true;
}

void AvailableComponentSystem::Available(AvailableComponent& self) {
    if (self.isAvailable) return;
    self.isAvailable = true;
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Stop(*self.actionTimer);
}

void AvailableComponentSystem::StopAction(AvailableComponent& self) {
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Stop(*self.actionTimer);
}

bool AvailableComponentSystem::HasTimer(const AvailableComponent& self) {
    return self.actionTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.actionTimer);
}

void AvailableComponentSystem::AvailableComponentDeserializeSystem::Deserialize(AvailableComponent& self) {
    // The reference is not among the saved members, so it is found again among the loaded
    // children; the first count-down found is taken.
    self.actionTimer = nullptr;
    if (const ChildMap* children = self.ChildrenOrNull()) {
        for (Entity* child : *children) {
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) {
                self.actionTimer = timer;
                break;
            }
        }
    }
    if (!self.actionTimer) {
        // A record without its count-down still works, as one that never started waiting.
        LogPrinter::Error("AvailableComponent " + std::to_string(self.configId) + " was loaded without its count-down");
        self.actionTimer = self.AddChild<WrapRepeatedRestTimer>();
    }
    InitCurrency(self);
}

} // namespace Quarvel
