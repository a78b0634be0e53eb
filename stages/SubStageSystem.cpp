/*
 * Runs a single race against one opponent: makes the opponent's car, tracks whether the race is
 * shown and running, and takes its outcome. Win and Lose first update the stage, then publish the
 * result, then check whether the end of the chain was raced. Values such as the opponent's speed
 * and the reward are worked out from the tables on each call.
 */
#include "stages/SubStage.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitFactory.h"
#include "core/EntitySceneHelper.h"
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "stages/StageEvents.h"
#include "tables/Tables.h"

#include <stdexcept>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

} // namespace

const DocSubStage& SubStage::DocData() const { return T().TbSubStage.Get(configId); }

Stage* SubStageSystem::GetStage(const SubStage& self) { return dynamic_cast<Stage*>(self.Parent()); }

bool SubStageSystem::HasNext(const SubStage& self) { return self.DocData().NextId > 0; }

void SubStageSystem::InitRace(SubStage& self) { LoadUnit(self); }

void SubStageSystem::LoadUnit(SubStage& self) {
    // A car that is still alive is kept for the next race; a disposed one is replaced.
    if (self.enemyUnit && !self.enemyUnit->IsDisposed()) return;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr) throw std::logic_error("sub-stage " + std::to_string(self.configId) + " is in no scene");
    self.enemyUnit = Ref<Unit>(UnitFactory::CreateUnit(*scene, UnitCreateInfo{self.DocData().EnemyId, UnitType::Car}));
}

void SubStageSystem::Show(SubStage& self) {
    // Set before publishing, so handlers already see the new state. Hide does the same.
    self.isShow = true;
    PublishInDomain(self, ShowStageEvent{Ref<SubStage>(self)});
}

void SubStageSystem::Hide(SubStage& self) {
    self.isShow = false;
    // Leaving the scene drops the running race, so a Win or Lose arriving later is ignored.
    self.isStart = false;
    PublishInDomain(self, HideStageEvent{Ref<SubStage>(self)});
}

void SubStageSystem::Win(SubStage& self, bool showUI) {
    if (!self.isStart) return;
    self.isComplete = true;
    // Cleared before anything is told of the win, so a second Win or Lose for this race returns at
    // the test above.
    self.isStart = false;
    if (Stage* stage = GetStage(self)) StageSystem::Win(*stage);
    if (Stage* stage = GetStage(self))
        if (ChapterComponent* chapters = StageSystem::GetChapterComponent(*stage))
            ChapterComponentSystem::AddCompleteSubStageDict(*chapters, self);
    // Sent after the stage and chapter records change, so a handler reading the stage's current
    // sub-stage gets the next one, not the one just won.
    PublishInDomain(self, WinStageEvent{Ref<SubStage>(self), showUI});
    CheckExpEvent(self);
}

void SubStageSystem::Lose(SubStage& self) {
    if (!self.isStart) return;
    self.isStart = false;
    // A loss changes no progress; the stage only starts its cool-down.
    if (Stage* stage = GetStage(self)) StageSystem::Lose(*stage);
    PublishInDomain(self, LoseStageEvent{Ref<SubStage>(self)});
    CheckExpEvent(self);
}

void SubStageSystem::CheckExpEvent(SubStage& self) {
    if (HasNext(self)) return;
    // Inferno reports each ended race of its last sub-stage, won or lost. For other types
    // isComplete decides, and as it stays true after the first win, a later loss there sends the
    // event too.
    if (self.DocData().StageType == StageType::Inferno) PublishInDomain(self, StageRepeatEvent{});
    else if (self.isComplete) PublishInDomain(self, StageBreakDifficultyEvent{});
}

int32_t SubStageSystem::GetLevel(const SubStage& self) { return self.DocData().Intensity; }

float SubStageSystem::GetAISpeed(const SubStage& self) {
    // A unit speed of 50 with a multiplier of 1.2 gives 60.
    return T().TbUnit.Get(self.DocData().EnemyId).StageRaceSpeed * T().TbStageConfig.RecommendedLevelSpeedMul;
}

double SubStageSystem::GetMoneyReward(const SubStage& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr) return 0;
    // The reward follows present income: 20 per second times a factor of 30 pays 600. Outside a
    // scene it is 0.
    return NumericHelper::GetPerSecondIncome(*scene) * T().TbStageConfig.StageMoneyReward;
}

// The tree's ChapterComponent is reached through the parents, so a tree being built is entered
// in its own component whatever the current scene holds.
void SubStageSystem::SubStageAwakeSystem::Awake(SubStage& self, int32_t configId) {
    // Set before the entry below, so the chapter component receives a sub-stage that already knows
    // its id.
    self.configId = configId;
    if (Stage* stage = GetStage(self))
        if (ChapterComponent* chapters = StageSystem::GetChapterComponent(*stage))
            ChapterComponentSystem::AddSubStageDict(*chapters, self);
}

} // namespace Quarvel
