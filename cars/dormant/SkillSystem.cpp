/*
 * Builds a skill's actions from its table row and runs them one cast at a time. Waking a
 * SkillComponent creates the main skill, whose own awake step calls Load to fill the actions map.
 * Casting then finds the row by index and the instance by the row's id. The stored token ties a
 * cast to its skill: a newer cast or the skill's destruction cancels it.
 */
#include "cars/dormant/Skill.h"
#include "cars/dormant/SkillComponent.h"
#include "cars/dormant/SkillComponentDispatcher.h"

#include "blocks/items/ItemHelper.h"

namespace Quarvel {

void SkillSystem::Load(Skill& self) {
    self.actions.clear();
    const DocSkill& row = ItemHelper::LoadedTables().TbSkill.Get(self.configId);
    SkillComponentDispatcher* dispatcher = SkillComponentDispatcher::Instance;
    for (const DocSkillAction& action : row.Actions) {
        // A missing dispatcher is passed on as null so that CreateHandler throws, naming the
        // action.
        std::unique_ptr<ASkillAction> instance =
            CreateHandler<ASkillAction>(dispatcher == nullptr ? nullptr : &dispatcher->typeDict, action.Name, "Skill");
        // Null means the registered class is not an ASkillAction; that row then has no instance.
        // Of two rows sharing an Id, the later one wins.
        if (instance != nullptr) self.actions.insert_or_assign(action.Id, std::move(instance));
    }
}

std::pair<const DocSkillAction*, ASkillAction*> SkillSystem::GetAction(const Skill& self, int index) {
    const DocSkill* row = ItemHelper::LoadedTables().TbSkill.GetOrDefault(self.configId);
    if (row == nullptr || index < 0 || static_cast<size_t>(index) >= row->Actions.size()) return {nullptr, nullptr};
    const DocSkillAction& action = row->Actions[static_cast<size_t>(index)];
    auto it = self.actions.find(action.Id);
    // The map keeps ownership, so the pointer is good only until Load or Destroy clears it.
    return {&action, it == self.actions.end() ? nullptr : it->second.get()};
}

bool SkillSystem::CanCastAction(Skill& self, Unit& castUnit, int index) {
    auto [docData, action] = GetAction(self, index);
    return CanCast(self, castUnit, action, docData);
}

bool SkillSystem::CanCast(Skill& self, Unit& castUnit, ASkillAction* action, const DocSkillAction* docData) {
    if (action == nullptr || docData == nullptr) return false;
    return action->Check(self, *docData, castUnit) == 0;
}

// Does not call Check itself; a caller that needs the condition asks CanCastAction first.
KivTask<> SkillSystem::CastAction(Ref<Skill> self, Ref<Unit> castUnit, int index) {
    auto [docData, action] = GetAction(*self, index);
    if (action == nullptr) co_return;
    // Comes after the null test, so a bad index leaves the running cast alone, and before the new
    // token is stored, or it would cancel the new cast.
    Cancel(*self);
    self->cancellationToken = std::make_shared<KivCancellationToken>();
    co_await action->Execute(self, *docData, self->cancellationToken, castUnit);
}

void SkillSystem::Cancel(Skill& self) {
    // The member is emptied before cancelling, so code that Cancel sets off and that casts again
    // cannot have its new token wiped.
    std::shared_ptr<KivCancellationToken> token = std::move(self.cancellationToken);
    self.cancellationToken = nullptr;
    if (token) token->Cancel();
}

void SkillSystem::SkillAwakeSystem::Awake(Skill& self, int32_t configId) {
    self.configId = configId;
    self.cancellationToken = nullptr;
    Load(self);
}

void SkillSystem::SkillDestroySystem::Destroy(Skill& self) {
    // Cancelled first, while the action instance running the cast still exists.
    Cancel(self);
    self.actions.clear();
}

void SkillComponentSystem::SkillComponentAwakeSystem::Awake(SkillComponent& self, std::vector<int32_t> skillIds) {
    self.mainSkill = nullptr;
    // Only the front id becomes a skill: {7, 9} creates 7, and 9 is left to SkillFactory::Create.
    if (!skillIds.empty()) self.mainSkill = Ref<Skill>(SkillFactory::Create(self, skillIds.front()));
}

Skill* SkillFactory::Create(SkillComponent& parent, int32_t configId) { return parent.AddChild<Skill>(configId); }

bool SkillHelper::CanCastFirstAction(Unit& castUnit) {
    auto* skills = castUnit.GetComponent<SkillComponent>();
    if (skills == nullptr || !skills->mainSkill) return false;
    return SkillSystem::CanCastAction(*skills->mainSkill, castUnit, 0);
}

KivTask<> SkillHelper::CastFirstAction(Ref<Unit> castUnit) {
    auto* skills = castUnit->GetComponent<SkillComponent>();
    if (skills == nullptr || !skills->mainSkill) co_return;
    co_await SkillSystem::CastAction(skills->mainSkill, castUnit, 0);
}

} // namespace Quarvel
