/*
 * Runs one stage: its sub-stage chain, its petrol cost and the cool-down between races.
 * SubStageSystem reports each race's outcome to Win or Lose. A win moves on to the next sub-stage,
 * and once all are complete the stage hands over to its StageComponent; otherwise, as after a
 * loss, the stage cools down itself. Timer ticks come back through StageCoolDownTimer until the
 * wait ends and the finish event is published. Parents are found by walking up the entity tree,
 * and a missing one gives null.
 */
#include "stages/Stage.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "cars/UnitHelper.h"
#include "core/TimerInvokeType.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/StageComponent.h"
#include "stages/StageEvents.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

bool HasVenueCard(const Stage& self) {
    const ChapterComponent* chapters = StageSystem::GetChapterComponent(self);
    // A stage outside a chapter tree counts as having no card, so its cool-down is not held back.
    return chapters != nullptr && ChapterComponentSystem::HasVenueCard(*chapters);
}

} // namespace

const DocStage& Stage::DocData() const { return T().TbStage.Get(configId); }

StageComponent* StageSystem::GetStageComponent(const Stage& self) { return dynamic_cast<StageComponent*>(self.Parent()); }

Chapter* StageSystem::GetChapter(const Stage& self) {
    StageComponent* stages = GetStageComponent(self);
    return stages == nullptr ? nullptr : dynamic_cast<Chapter*>(stages->Parent());
}

ChapterComponent* StageSystem::GetChapterComponent(const Stage& self) {
    Chapter* chapter = GetChapter(self);
    return chapter == nullptr ? nullptr : ChapterSystem::GetChapterComponent(*chapter);
}

SubStage* StageSystem::Get(const Stage& self, int32_t configId) {
    const Ref<SubStage>* found = self.childDict.Find(configId);
    return found == nullptr ? nullptr : found->get();
}

SubStage* StageSystem::GetCurrent(const Stage& self) { return Get(self, self.currentSubStageId); }

// A next id of 0 or below ends the chain.
bool StageSystem::HasNext(const Stage& self) { return self.DocData().NextId > 0; }

void StageSystem::AddComplete(Stage& self, SubStage& subStage) {
    // Keyed by config id, so winning the same sub-stage twice counts once towards IsAllComplete.
    self.completedChildDict.TryAdd(subStage.configId, Ref<SubStage>(subStage));
}

bool StageSystem::IsAllComplete(const Stage& self) { return self.completedChildDict.size() >= self.childDict.size(); }

bool StageSystem::IsPreComplete(const Stage& self) {
    const Chapter* chapter = GetChapter(self);
    if (chapter != nullptr && !ChapterSystem::IsPreComplete(*chapter)) return false;
    const int32_t preId = self.DocData().PreId;
    if (preId <= 0) return true;
    const StageComponent* stages = GetStageComponent(self);
    const Stage* pre = stages == nullptr ? nullptr : StageComponentSystem::Get(*stages, preId);
    // A previous stage that this chapter's component does not hold sets no condition, so the stage
    // is open.
    return pre == nullptr || IsAllComplete(*pre);
}

bool StageSystem::IsCannotChallengeAgain(const Stage& self) {
    // Inferno stages stay open to repeat after all their sub-stages are won.
    return IsAllComplete(self) && self.DocData().StageType != StageType::Inferno;
}

int32_t StageSystem::GetCost(const Stage& self) {
    size_t index = 0;
    switch (self.DocData().StageType) {
    case StageType::Pro: index = 1; break;
    case StageType::Elite: index = 2; break;
    case StageType::Inferno: index = 3; break;
    default: index = 0; break;
    }
    const std::vector<int32_t>& costs = T().TbStageConfig.StagePhysical;
    // A list shorter than the index makes the race free: with costs 0, 5, 10, an Elite stage costs
    // 10, while Inferno asks for index 3 and costs 0.
    return index < costs.size() ? costs[index] : 0;
}

namespace {

PetrolComponent* PlayerPetrol(const Stage& self) {
    Unit* player = UnitHelper::GetMyUnit(self);
    return player == nullptr ? nullptr : player->GetComponent<PetrolComponent>();
}

} // namespace

bool StageSystem::CanCost(const Stage& self) {
    const int32_t cost = GetCost(self);
    // A free race passes before the player is looked up, so it needs neither a player nor a petrol
    // component. Cost follows the same order, so the two agree on free races.
    if (cost <= 0) return true;
    const PetrolComponent* petrol = PlayerPetrol(self);
    return petrol != nullptr && petrol->count >= cost;
}

bool StageSystem::Cost(Stage& self) {
    const int32_t cost = GetCost(self);
    if (cost <= 0) return true;
    PetrolComponent* petrol = PlayerPetrol(self);
    return petrol != nullptr && PetrolComponentSystem::Use(*petrol, cost);
}

int64_t StageSystem::GetCoolDownTime(const Stage& self) {
    const DocRaceConfig& config = T().TbRaceConfig;
    switch (self.DocData().StageType) {
    case StageType::Pro: return config.ProCoolDown;
    case StageType::Elite: return config.EliteCoolDown;
    // Win enters the finished sub-stage before any cool-down starts, so the race that completes an
    // Inferno stage at the end of the chain already gets the repeat time.
    case StageType::Inferno: return IsAllComplete(self) ? config.InfernoRepeatCoolDown : config.InfernoCoolDown;
    default: return config.NoviceCoolDown;
    }
}

void StageSystem::StartCoolDown(Stage& self) {
    // The timer is the last thing Awake sets and Destroy empties it, hence the test. A running
    // venue card lets the stage be raced again without a wait.
    if (!self.coolDownTimer || HasVenueCard(self)) return;
    WrapRepeatedRestTimerSystem::Start(*self.coolDownTimer, TimerInvokeType::StageCoolDownReappear, GetCoolDownTime(self), self);
}

bool StageSystem::HasTimer(const Stage& self) {
    return self.coolDownTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.coolDownTimer);
}

int64_t StageSystem::GetRestTime(const Stage& self) { return self.coolDownTimer ? self.coolDownTimer->restTime : 0; }

float StageSystem::GetCoolDownProgress(const Stage& self) {
    return HasTimer(self) ? WrapRepeatedRestTimerSystem::GetProgress(*self.coolDownTimer) : 0.0f;
}

void StageSystem::FinishCoolDown(Stage& self) {
    if (self.coolDownTimer) WrapRepeatedRestTimerSystem::Finish(*self.coolDownTimer);
    // Published even when there was no timer to finish, because listeners refresh on this event
    // alone.
    PublishInDomain(self, StageCoolDownFinishEvent{});
}

// Only tells listeners to refresh; the timer itself is left as it is.
void StageSystem::StopAction(Stage& self) { PublishInDomain(self, StageCoolDownFinishEvent{}); }

bool StageSystem::SkipCoolDown(Stage& self) {
    // Tests isComplete, the saved flag set by StageComponentSystem::Win, not the unsaved
    // dictionary that IsAllComplete counts.
    if (self.DocData().StageType == StageType::Inferno && self.isComplete) {
        if (self.coolDownTimer)
            WrapRepeatedRestTimerSystem::ReduceRestTime(*self.coolDownTimer, T().TbRaceConfig.WatchAdReduceCoolDown);
        PublishInDomain(self, StageCoolDownFinishEvent{});
        return false;
    }
    FinishCoolDown(self);
    return true;
}

void StageSystem::ContinueCoolDownTimer(Stage& self) {
    // The target is passed again so that the continued timer calls back on this stage. With no
    // timer running, or one that cannot go on, control falls through to FinishCoolDown, and
    // listeners still hear that the stage is free.
    if (HasTimer(self) &&
        WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.coolDownTimer, TimerInvokeType::StageCoolDownReappear, self))
        return;
    FinishCoolDown(self);
}

void StageSystem::Win(Stage& self) {
    SubStage* current = GetCurrent(self);
    if (current != nullptr) {
        // With sub-stages 11, 12, 13, winning 11 makes 12 current and leaves 1 of 3 complete, so
        // the stage cools down itself. Winning 13 finds no next, keeps 13 current and reaches 3 of
        // 3, which passes the win on to the StageComponent.
        if (SubStageSystem::HasNext(*current)) self.currentSubStageId = current->DocData().NextId;
        AddComplete(self, *current);
    }
    StageComponent* stages = GetStageComponent(self);
    // Just one side starts the wait: the StageComponent picks the stage to cool when this one is
    // complete, and this stage cools itself otherwise.
    if (IsAllComplete(self) && stages != nullptr) StageComponentSystem::Win(*stages);
    else StartCoolDown(self);
    if (Chapter* chapter = GetChapter(self)) PublishInDomain(self, ChapterUnlockWorldEnvironmentEvent{Ref<Chapter>(*chapter)});
}

void StageSystem::Lose(Stage& self) { StartCoolDown(self); }

void StageSystem::StageAwakeSystem::Awake(Stage& self, int32_t configId) {
    // Must come first, as DocData looks the row up by this id.
    self.configId = configId;
    const DocStage& row = self.DocData();
    self.currentSubStageId = row.StartId;
    ChainWalk::Walk(T().TbSubStage, row.StartId, [&](const DocSubStage& subRow) {
        // The sub-stage's Awake climbs through this stage to the ChapterComponent, so the stage
        // must already hang in its tree at this point.
        auto* subStage = self.AddChild<SubStage>(subRow.Id);
        self.childDict.insert_or_assign(subRow.Id, Ref<SubStage>(*subStage));
    });
    // Files the stage under its type; a later stage of the same type does not replace the first.
    if (StageComponent* stages = GetStageComponent(self)) StageComponentSystem::AddTypeDict(*stages, self);
    self.coolDownTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void StageSystem::StageDestroySystem::Destroy(Stage& self) {
    self.childDict.clear();
    self.completedChildDict.clear();
    self.coolDownTimer = {};
}

void StageCoolDownTimer::Run(Stage* self) {
    // A tick may arrive after the stage is gone or its timer dropped, and is then ignored.
    if (self == nullptr || self->IsDisposed() || !self->coolDownTimer) return;
    // Run returns true on the tick that ends the wait; earlier ticks publish nothing.
    if (WrapRepeatedRestTimerSystem::Run(*self->coolDownTimer)) StageSystem::FinishCoolDown(*self);
}

} // namespace Quarvel
