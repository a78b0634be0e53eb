/*
 * Chooses and runs one AI behaviour at a time for a unit. Awake loads the handlers but starts no
 * timer; after Start, each tick asks them in table order and switches when the first that agrees
 * is not the current one. The fields timer, current and cancellationToken hold the running state,
 * and Stop resets all three so that Start can be called again.
 */
#include "cars/dormant/UnitAIComponent.h"

#include "blocks/items/ItemHelper.h"
#include "cars/dormant/UnitAIComponentDispatcher.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerInvokeType.h"

#include <stdexcept>

namespace Quarvel {

namespace {

const DocUnitAI* RowOf(const UnitAIComponent& self) { return ItemHelper::LoadedTables().TbUnitAI.GetOrDefault(self.configId); }

ScaleTimerComponent* UnscaledClock() {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    return timeScale == nullptr ? nullptr : timeScale->UnscaleTimerComponent.get();
}

} // namespace

void UnitAIComponentSystem::Load(UnitAIComponent& self) {
    self.handlers.clear();
    const DocUnitAI* row = RowOf(self);
    if (row == nullptr) return;
    UnitAIComponentDispatcher* dispatcher = UnitAIComponentDispatcher::Instance;
    for (const DocUnitAIConfig& config : row->Configs) {
        std::unique_ptr<AUnitAIHandler> handler = CreateHandler<AUnitAIHandler>(
            dispatcher == nullptr ? nullptr : &dispatcher->typeDict, config.Name, "UnitAIComponent");
        if (handler == nullptr) continue;
        // Check finds handlers by name, so a second configuration of one name would share the
        // first one's handler.
        if (self.handlers.count(config.Name) != 0)
            throw std::runtime_error("UnitAIComponent " + std::to_string(self.configId) +
                                     ": two configurations are named " + config.Name);
        self.handlers.emplace(config.Name, std::move(handler));
    }
}

void UnitAIComponentSystem::Start(UnitAIComponent& self) {
    if (self.timer > 0) return;
    ScaleTimerComponent* clock = UnscaledClock();
    // The timer field stays 0 here, so a later Start can try again once the clock exists.
    if (clock == nullptr) return;
    self.timer = ScaleTimerComponentSystem::NewRepeatedTimer(*clock, static_cast<double>(self.timeInterval),
                                                             TimerInvokeType::UnitAI, WeakRef<Entity>(self));
}

void UnitAIComponentSystem::Check(UnitAIComponent& self) {
    const DocUnitAI* row = RowOf(self);
    if (self.Parent() == nullptr || row == nullptr) return Stop(self);
    for (const DocUnitAIConfig& config : row->Configs) {
        auto it = self.handlers.find(config.Name);
        // Zero means the handler agrees. With Ids 11 and 12 in table order and 12 running, a 0
        // from 11 cancels 12 and starts 11; if neither agrees, 12 goes on.
        if (it == self.handlers.end() || it->second->Check(self, config) != 0) continue;
        // An execution that has ended is not started again while current still holds its Id and
        // its configuration stays the first to agree.
        if (self.current == config.Id) return;
        Cancel(self);
        self.cancellationToken = std::make_shared<KivCancellationToken>();
        self.current = config.Id;
        it->second->Execute(Ref<UnitAIComponent>(self), config, self.cancellationToken).Coroutine();
        return;
    }
}

void UnitAIComponentSystem::Cancel(UnitAIComponent& self) {
    // Taken out first: a cancel action may run game code that looks at the component.
    std::shared_ptr<KivCancellationToken> token = std::move(self.cancellationToken);
    self.cancellationToken = nullptr;
    self.current = 0;
    if (token) token->Cancel();
}

void UnitAIComponentSystem::Stop(UnitAIComponent& self) {
    Cancel(self);
    if (ScaleTimerComponent* clock = UnscaledClock()) ScaleTimerComponentSystem::Remove(*clock, &self.timer);
    // Needed also when there is no clock, or Start would take the old id for a running timer.
    self.timer = 0;
}

void UnitAIComponentSystem::UnitAIComponentAwakeSystem::Awake(UnitAIComponent& self, int32_t configId) {
    self.configId = configId;
    self.cancellationToken = nullptr;
    self.timer = 0;
    self.current = 0;
    self.timeInterval = TimeScaleComponent::milliSecondUnit;
    Load(self);
}

void UnitAIComponentSystem::UnitAIComponentDestroySystem::Destroy(UnitAIComponent& self) {
    // Stopped first, so that the running execution is cancelled before its handler is disposed.
    Stop(self);
    for (auto& [name, handler] : self.handlers) handler->Dispose();
    self.handlers.clear();
}

} // namespace Quarvel
