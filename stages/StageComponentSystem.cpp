/*
 * Keeps a chapter's chain of stages. Awake walks the stage table from the start id and adds a
 * child stage per row, while each stage files itself by type as it awakes. Win then moves the
 * chain on by one stage and starts the next wait.
 */
#include "stages/StageComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "tables/Tables.h"

namespace Quarvel {

Stage* StageComponentSystem::Get(const StageComponent& self, int32_t configId) {
    const Ref<Stage>* found = self.childDict.Find(configId);
    return found == nullptr ? nullptr : found->get();
}

Stage* StageComponentSystem::Get(const StageComponent& self, StageType type) {
    const Ref<Stage>* found = self.typeDict.Find(type);
    return found == nullptr ? nullptr : found->get();
}

Stage* StageComponentSystem::GetCurrent(const StageComponent& self) { return Get(self, self.currentStageConfigId); }

void StageComponentSystem::AddComplete(StageComponent& self, Stage& stage) {
    // TryAdd ignores a stage that is already there, so winning it again does not raise the count
    // IsAllComplete compares.
    self.completedChildDict.TryAdd(stage.configId, Ref<Stage>(stage));
}

bool StageComponentSystem::IsAllComplete(const StageComponent& self) {
    // An empty chain counts as complete, since 0 >= 0.
    return self.completedChildDict.size() >= self.childDict.size();
}

void StageComponentSystem::AddTypeDict(StageComponent& self, Stage& stage) {
    self.typeDict.TryAdd(stage.DocData().StageType, Ref<Stage>(stage));
}

// Completing a stage cools the next one down (by its own type); the last stage of the chapter
// stays current and cools down itself.
void StageComponentSystem::Win(StageComponent& self) {
    Stage* stage = GetCurrent(self);
    if (stage == nullptr) return;
    // With a chain 1, 2, 3 and 1 current, 2 becomes current and is cooled, while the pointer taken
    // above still marks 1 complete. A next id that is not in childDict leaves no current stage,
    // and no cool-down starts.
    if (StageSystem::HasNext(*stage)) self.currentStageConfigId = stage->DocData().NextId;
    stage->isComplete = true;
    AddComplete(self, *stage);
    if (Stage* current = GetCurrent(self)) StageSystem::StartCoolDown(*current);
}

void StageComponentSystem::ContinueCoolDownTimer(StageComponent& self) {
    for (auto& [id, stage] : self.childDict) StageSystem::ContinueCoolDownTimer(*stage);
}

void StageComponentSystem::FinishCoolDownTimer(StageComponent& self) {
    for (auto& [id, stage] : self.childDict) StageSystem::FinishCoolDown(*stage);
}

void StageComponentSystem::StageComponentAwakeSystem::Awake(StageComponent& self, int32_t startId) {
    self.currentStageConfigId = startId;
    ChainWalk::Walk(ItemHelper::LoadedTables().TbStage, startId, [&](const DocStage& row) {
        // The stage's own Awake runs inside this call and enters it in typeDict, before childDict
        // knows it.
        auto* stage = self.AddChild<Stage>(row.Id);
        self.childDict.insert_or_assign(row.Id, Ref<Stage>(*stage));
    });
}

void StageComponentSystem::StageComponentDestroySystem::Destroy(StageComponent& self) {
    self.childDict.clear();
    self.completedChildDict.clear();
    self.typeDict.clear();
}

} // namespace Quarvel
