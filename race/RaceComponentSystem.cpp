/*
 * Drives the race series. Awake walks the race table from the first id and builds one child per
 * row; currentStageConfigId then points into that chain. Win moves the pointer on, raises the rank
 * and starts the cool-down, while Lose only starts the cool-down. The cool-down ends through
 * FinishCoolDown, reached from the timer tick or from ContinueCoolDownTimer after a load, and this
 * publishes RaceCoolDownFinishEvent.
 */
#include "race/RaceComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/TimerInvokeType.h"
#include "race/RaceEvents.h"
#include "race/RaceSeriesLoader.h"
#include "tables/Tables.h"
#include "world/World.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

} // namespace

Race* RaceComponentSystem::Get(const RaceComponent& self, int32_t configId) {
    const Ref<Race>* found = self.childDict.Find(configId);
    // Null covers both an id outside the chain and an empty reference, so callers test one result.
    return found == nullptr ? nullptr : found->get();
}

Race* RaceComponentSystem::GetCurrent(const RaceComponent& self) { return Get(self, self.currentStageConfigId); }

void RaceComponentSystem::LoadRace(RaceComponent& self) {
    if (Race* race = GetCurrent(self)) RaceSystem::ClearGem(*race);
}

void RaceComponentSystem::Win(RaceComponent& self) {
    if (Race* current = GetCurrent(self)) {
        const int32_t next = current->DocData().NextId;
        // The last race has no positive NextId, so the pointer stays on it and that race is run
        // again.
        if (next > 0) self.currentStageConfigId = next;
        // TryAdd keeps the first entry when a race is won again, so the dictionary's size counts
        // distinct races.
        self.completedChildDict.TryAdd(current->configId, Ref<Race>(*current));
    }
    if (RaceRankComponent* ladder = GetRankComponent(self)) {
        // The rank rises before the reward is read, so the reward paid is that of the new rank.
        RaceRankComponentSystem::RankUp(*ladder);
        if (RaceRank* reward = RaceRankComponentSystem::GetCurrentReward(*ladder)) RaceRankSystem::GetReward(*reward);
    }
    // Must follow the pointer change above: GetCoolDownTime reads the current race, so after a win
    // the wait is set by the type of the next race, not of the one just won.
    StartCoolDown(self);
    // The new current race gets fresh cars.
    if (Race* race = GetCurrent(self)) RaceSystem::InitRace(*race);
}

int64_t RaceComponentSystem::GetCoolDownTime(const RaceComponent& self) {
    const DocRaceConfig& config = T().TbRaceConfig;
    const Race* current = GetCurrent(self);
    // A missing current race maps to None and so takes the novice time. That also keeps the
    // InfernoRepeat case, which dereferences current, from being reached with null.
    switch (current == nullptr ? RaceType::None : current->DocData().RaceType) {
    case RaceType::Pro: return config.ProCoolDown;
    case RaceType::Elite: return config.EliteCoolDown;
    case RaceType::Inferno: return config.InfernoCoolDown;
    // Until it is completed, the repeating race waits as long as a normal Inferno race.
    case RaceType::InfernoRepeat: return current->isComplete ? config.InfernoRepeatCoolDown : config.InfernoCoolDown;
    default: return config.NoviceCoolDown;
    }
}

void RaceComponentSystem::StartCoolDown(RaceComponent& self) {
    if (!self.coolDownTimer) return;
    WrapRepeatedRestTimerSystem::Start(*self.coolDownTimer, TimerInvokeType::RaceCoolDownReappear, GetCoolDownTime(self), self);
}

void RaceComponentSystem::FinishCoolDown(RaceComponent& self) {
    // The event follows even when there is no timer, so listeners are told in either case.
    if (self.coolDownTimer) WrapRepeatedRestTimerSystem::Finish(*self.coolDownTimer);
    StopAction(self);
}

void RaceComponentSystem::StopAction(RaceComponent& self) { PublishInDomain(self, RaceCoolDownFinishEvent{}); }

void RaceComponentSystem::ContinueCoolDownTimer(RaceComponent& self) {
    // With the whole chain completed, nothing is resumed and no finish event is published.
    if (IsAllComplete(self)) return;
    // A false result from ContinueWithTarget falls through to FinishCoolDown, just as having no
    // timer does.
    if (HasTimer(self) &&
        WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.coolDownTimer, TimerInvokeType::RaceCoolDownReappear, self))
        return;
    FinishCoolDown(self);
}

float RaceComponentSystem::GetCoolDownProgress(const RaceComponent& self) {
    return HasTimer(self) ? WrapRepeatedRestTimerSystem::GetProgress(*self.coolDownTimer) : 0.0f;
}

bool RaceComponentSystem::HasTimer(const RaceComponent& self) {
    return self.coolDownTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.coolDownTimer);
}

bool RaceComponentSystem::IsAllComplete(const RaceComponent& self) {
    // Compares sizes only, which works because both dictionaries are keyed by race id. With 8
    // races in the chain, 7 completed gives false and 8 gives true; an empty chain counts as
    // complete.
    return self.completedChildDict.size() >= self.childDict.size();
}

WrapFeatureComponent* RaceComponentSystem::GetFeature(const RaceComponent& self) {
    return self.GetComponent<WrapFeatureComponent>();
}

RaceRankComponent* RaceComponentSystem::GetRankComponent(const RaceComponent& self) {
    return self.GetComponent<RaceRankComponent>();
}

bool RaceComponentSystem::Activate(RaceComponent& self, int32_t condition) {
    WrapFeatureComponent* feature = GetFeature(self);
    if (feature == nullptr || !WrapFeatureComponentSystem::ActivateOnCondition(*feature, condition)) return false;
    PublishInDomain(self, ActiveRaceComponentEvent{});
    // The second publication reaches the dynamic bus and is skipped when the scene or the bus is
    // absent; the result is still true, since the gate has opened.
    if (EntityScene* scene = EntitySceneHelper::DomainScene(self))
        if (DynamicEventSystem* dynamic = DynamicEventSystem::Instance()) dynamic->Publish(*scene, ActiveRaceComponentEvent{});
    return true;
}

bool RaceComponentSystem::IsActive(const RaceComponent& self) {
    const WrapFeatureComponent* feature = GetFeature(self);
    return feature != nullptr && WrapFeatureComponentSystem::IsActivate(*feature);
}

void RaceComponentSystem::RaceComponentAwakeSystem::Awake(RaceComponent& self) {
    // Has to be set before the walk, which starts from this id.
    self.currentStageConfigId = T().TbRaceConfig.FirstRaceId;
    ChainWalk::Walk(T().TbRace, self.currentStageConfigId, [&](const DocRace& row) {
        // The insertion follows the chain, giving childDict its order; the row id is also passed
        // to the new race's awake.
        self.childDict.insert_or_assign(row.Id, Ref<Race>(*self.AddChild<Race>(row.Id)));
    });
    self.AddComponent<RaceRankComponent>();
    self.AddComponent<WrapFeatureComponent>(T().TbRaceConfig.RaceFeatureId);
    // The cool-down methods check this reference first, and without it StartCoolDown does nothing.
    self.coolDownTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void RaceComponentSystem::RaceComponentDeserializeSystem::Deserialize(RaceComponent& self) { RaceSeriesLoader::Rebuild(self); }

void RaceComponentSystem::RaceComponentDestroySystem::Destroy(RaceComponent& self) {
    self.childDict.clear();
    self.completedChildDict.clear();
    self.coolDownTimer = {};
}

void RaceComponentCoolDownTimer::Run(RaceComponent* self) {
    // A tick may find its target gone or already cleared by Destroy, so this is checked before any
    // scene lookup.
    if (self == nullptr || self->IsDisposed() || !self->coolDownTimer) return;
    const EntityScene* scene = EntitySceneHelper::DomainScene(*self);
    const World* world = scene == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*scene);
    // Returning before the timer's Run leaves this tick uncounted, which pauses the cool-down
    // while the world is hidden.
    if (world == nullptr || !world->isShow) return;
    if (WrapRepeatedRestTimerSystem::Run(*self->coolDownTimer)) RaceComponentSystem::FinishCoolDown(*self);
}

void RaceFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    // The series belongs to the current scene, not the client scene itself, so a sweep without a
    // current scene opens nothing.
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(sweep.clientScene);
    RaceComponent* races = current == nullptr ? nullptr : current->GetComponent<RaceComponent>();
    if (races != nullptr) RaceComponentSystem::Activate(*races, value);
}

} // namespace Quarvel
