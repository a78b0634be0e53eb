/*
 * Keeps the petrol count, its refill and its level in step. Spending, adding and levelling up
 * change the count or the limit, then start or stop the count-down to match; when an interval
 * ends, FinishCoolDown adds one petrol and starts the next. Level and experience live in a
 * WrapLevelComponent and the count-down in a WrapRepeatedRestTimer, both components of the same
 * entity. Limit and threshold are derived from the level and the tables, so the stored threshold
 * has to be set again after a level change or a load. Listeners learn of changes through events in
 * the petrol's scene.
 */
#include "world/PetrolComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/WrapLevelComponent.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"

#include <algorithm>
#include <limits>

namespace Quarvel {

namespace {

void PublishChange(PetrolComponent& self) { PublishInDomain(self, PetrolChangeEvent{Ref<PetrolComponent>(self)}); }

// Callers add in 64 bits first, so the sum cannot overflow before it is clamped: the largest int32
// plus 1 stays where it is, and 3 plus -5 becomes 0.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// The count changed: a full tank stops the refill.
void AfterCountChange(PetrolComponent& self, bool isFull) {
    if (isFull) PetrolComponentSystem::StopAction(self);
    PublishChange(self);
}

} // namespace

const DocPetrolConfig& PetrolComponent::TbPetrolConfig() const { return ItemHelper::LoadedTables().TbPetrolConfig; }

// Level 1 has the initial limit and each further level adds a fixed amount: with 10 and 2, level 3
// gives 10 + 2 * 2 = 14. A missing level component counts as level 1.
int32_t PetrolComponent::Limit() const {
    const auto* level = GetComponent<WrapLevelComponent>();
    const DocPetrolConfig& config = TbPetrolConfig();
    return config.InitialPetrolQuantityLimit + config.OneLevelAddLimitCount * ((level != nullptr ? level->level : 1) - 1);
}

float PetrolComponent::TotalExp() const {
    const auto* level = GetComponent<WrapLevelComponent>();
    const DocPetrolConfig& config = TbPetrolConfig();
    return config.InitialExp + config.PerLevelIncreaseExp * static_cast<float>((level != nullptr ? level->level : 1) - 1);
}

WrapLevelComponent& PetrolComponentSystem::Level(PetrolComponent& self) {
    auto* level = self.GetComponent<WrapLevelComponent>();
    if (level == nullptr) level = self.AddComponent<WrapLevelComponent>();
    return *level;
}

// Binds the reference again when it is empty or its timer is disposed, taking the entity's
// existing timer component before adding a new one.
WrapRepeatedRestTimer& PetrolComponentSystem::Timer(PetrolComponent& self) {
    if (!self.coolDownTimer || self.coolDownTimer->IsDisposed()) {
        auto* timer = self.GetComponent<WrapRepeatedRestTimer>();
        if (timer == nullptr) timer = self.AddComponent<WrapRepeatedRestTimer>();
        self.coolDownTimer = Ref<WrapRepeatedRestTimer>(timer);
    }
    return *self.coolDownTimer;
}

void PetrolComponentSystem::Active(PetrolComponent& self) {
    if (self.isActive) return;
    // Must be set before StartCoolDown, which refuses to start for inactive petrol.
    self.isActive = true;
    StartCoolDown(self);
    PublishInDomain(self, PetrolActiveEvent{Ref<PetrolComponent>(self)});
}

bool PetrolComponentSystem::Use(PetrolComponent& self, int32_t use) {
    // A negative amount would pass the count check and add petrol, so it is refused too.
    if (use < 0 || self.count < use) return false;
    self.count -= use;
    // Has an effect only below the limit: with a limit of 10, going from 12 to 11 starts nothing,
    // while going from 12 to 9 starts the refill.
    StartCoolDown(self);
    PublishChange(self);
    return true;
}

void PetrolComponentSystem::AddPetrol(PetrolComponent& self, int32_t addValue) {
    self.count = Saturated(static_cast<int64_t>(self.count) + addValue);
    AfterCountChange(self, IsMax(self));
    ResumeRefill(self);
}

void PetrolComponentSystem::SetPetrol(PetrolComponent& self, int32_t value) {
    // Only the lower end is clamped; a value above the limit is kept and merely stops the refill.
    self.count = std::max(0, value);
    AfterCountChange(self, IsMax(self));
    ResumeRefill(self);
}

void PetrolComponentSystem::ResumeRefill(PetrolComponent& self) {
    // Below the limit with no count-down the petrol would stall until the next spend or load.
    if (CanStartCoolDown(self) && !HasCoolDown(self)) StartCoolDown(self);
}

void PetrolComponentSystem::AddExp(PetrolComponent& self, float exp) {
    WrapLevelComponent& level = Level(self);
    // At the top level the gain is dropped, so experience does not pile up there.
    if (level.level < level.maxLevel) level.exp += exp;
    if (CanLevelUp(level)) DoLevelUp(self, level);
}

bool PetrolComponentSystem::CanLevelUp(const WrapLevelComponent& level) {
    return level.exp >= level.totalExp && level.level < level.maxLevel;
}

void PetrolComponentSystem::DoLevelUp(PetrolComponent& self, WrapLevelComponent& level) {
    // Every level of one gain costs the threshold of the level it started from.
    const float threshold = level.totalExp;
    // With a threshold of 100, an experience of 250 gives two levels and leaves 50. The level
    // bound also ends the loop if the threshold is 0.
    while (level.exp >= threshold && level.level < level.maxLevel) {
        level.exp -= threshold;
        level.level += 1;
    }
    // Read after the loop, because TotalExp depends on the level just reached.
    level.totalExp = self.TotalExp();
    PublishInDomain(self, PetrolUpgradeEvent{Ref<PetrolComponent>(self)});
    PublishChange(self);
    // A higher level can raise the limit above a count that was full, and the refill that had
    // stopped must then run again.
    ResumeRefill(self);
}

bool PetrolComponentSystem::CanStartCoolDown(const PetrolComponent& self) { return self.isActive && !IsMax(self); }

int64_t PetrolComponentSystem::GetCoolDownTime(const PetrolComponent& self) { return self.TbPetrolConfig().PetrolRecoveryInterval; }

void PetrolComponentSystem::StartCoolDown(PetrolComponent& self) {
    if (!CanStartCoolDown(self)) return;
    // A running count-down is kept as it is.
    WrapRepeatedRestTimerSystem::Start(Timer(self), TimerInvokeType::PetrolCoolDownReappear, GetCoolDownTime(self), self);
    PublishInDomain(self, PetrolStartTimerEvent{Ref<PetrolComponent>(self)});
}

void PetrolComponentSystem::FinishCoolDown(PetrolComponent& self) {
    // Not AddPetrol: the refill's own end restarts the count-down itself, once.
    self.count = Saturated(static_cast<int64_t>(self.count) + 1);
    AfterCountChange(self, IsMax(self));
    // The stop has to come before the start, since a count-down that still runs would be kept
    // instead of beginning a new interval. At the limit StartCoolDown returns and the refill
    // rests.
    StopAction(self);
    StartCoolDown(self);
}

void PetrolComponentSystem::StopAction(PetrolComponent& self) {
    WrapRepeatedRestTimerSystem::Finish(Timer(self));
    PublishInDomain(self, PetrolStopTimerEvent{});
}

bool PetrolComponentSystem::HasCoolDown(const PetrolComponent& self) {
    // Reads the reference directly and does not call Timer, so a mere query never adds a
    // component.
    return self.coolDownTimer && !self.coolDownTimer->IsDisposed() && self.coolDownTimer->hasTimer;
}

int64_t PetrolComponentSystem::RestTime(const PetrolComponent& self) {
    return HasCoolDown(self) ? std::max<int64_t>(0, self.coolDownTimer->restTime) : 0;
}

PetrolComponent* PetrolComponentSystem::GetMy(const Entity& anyEntity) {
    Unit* unit = UnitHelper::GetMyUnit(anyEntity);
    return unit != nullptr ? unit->GetComponent<PetrolComponent>() : nullptr;
}

void PetrolComponentSystem::AddExpToPlayer(const Entity& anyEntity, float exp) {
    if (PetrolComponent* petrol = GetMy(anyEntity)) AddExp(*petrol, exp);
}

void PetrolComponentSystem::PetrolComponentAwakeSystem::Awake(PetrolComponent& self) {
    self.isActive = false;
    // A new player starts with a full tank at level 1, and nothing refills until Active is called.
    self.count = self.TbPetrolConfig().InitialPetrolQuantityLimit;
    WrapLevelComponent& level = Level(self);
    WrapLevelComponentSystem::SetMaxLevel(level, self.TbPetrolConfig().MaxLevel);
    WrapLevelComponentSystem::SetTotalExp(level, self.TotalExp());
    self.coolDownTimer = Ref<WrapRepeatedRestTimer>(self.AddComponent<WrapRepeatedRestTimer>());
}

void PetrolComponentSystem::PetrolComponentDeserializeSystem::Deserialize(PetrolComponent& self) {
    WrapLevelComponent& level = Level(self);
    // Maximum level and threshold are taken from the tables again, so changed tables apply to an
    // older save.
    WrapLevelComponentSystem::SetMaxLevel(level, self.TbPetrolConfig().MaxLevel);
    WrapLevelComponentSystem::SetTotalExp(level, self.TotalExp());
    // Clearing the reference makes Timer look up the component on the loaded entity.
    self.coolDownTimer = nullptr;
    WrapRepeatedRestTimer& timer = Timer(self);
    // Inactive or full petrol drops any loaded count-down. Otherwise a loaded one continues with
    // this entity as its target, and a missing one is started.
    if (!CanStartCoolDown(self)) StopAction(self);
    else if (timer.hasTimer) WrapRepeatedRestTimerSystem::ContinueWithTarget(timer, TimerInvokeType::PetrolCoolDownReappear, self);
    else StartCoolDown(self);
}

void PetrolComponentCoolDownTimer::Run(PetrolComponent* self) {
    if (self == nullptr || !self->coolDownTimer) return;
    // Petrol is added only on the tick for which the timer's Run returns true; other ticks leave
    // the count alone.
    if (WrapRepeatedRestTimerSystem::Run(*self->coolDownTimer)) PetrolComponentSystem::FinishCoolDown(*self);
}

} // namespace Quarvel
