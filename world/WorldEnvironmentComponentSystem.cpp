/*
 * Builds a world's chain of environments from the table rows, moves the player along it and
 * repairs it after a load. The environments are child entities of the component, and childDict
 * indexes them by config id in chain order. A fresh component fills both in Awake; a loaded one
 * has its children but no dictionary, so RebuildAfterLoad has to run before the lookups here can
 * find anything. Wins then flow from AddCompleteCount through UnlockNextChild and UnlockChild,
 * which keep currentEnvironmentId and lastUnlockId in step.
 */
#include "world/WorldEnvironmentComponent.h"

#include "blocks/unlocks/ChainWalk.h"
#include "blocks/items/ItemHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>
#include <vector>

namespace Quarvel {

namespace {

const WorldConfig::TbWorldEnvironment& Rows() { return ItemHelper::LoadedTables().TbWorldEnvironment; }

// The entity and its dictionary entry are made together, because Get searches only childDict. The
// new child starts locked.
void AddChild(WorldEnvironmentComponent& self, int32_t id) {
    auto* child = self.AddChild<WorldEnvironment>(id);
    self.childDict.insert_or_assign(id, Ref<WorldEnvironment>(*child));
}

} // namespace

const WorldConfig::DocWorldEnvironment& WorldEnvironment::DocData() const { return Rows().Get(configId); }

bool WorldEnvironmentSystem::Unlock(WorldEnvironment& self) {
    if (self.isUnlock) return false;
    self.isUnlock = true;
    return true;
}

WorldEnvironment* WorldEnvironmentComponentSystem::Get(const WorldEnvironmentComponent& self, int32_t id) {
    const Ref<WorldEnvironment>* found = self.childDict.Find(id);
    return found != nullptr ? found->get() : nullptr;
}

WorldEnvironment* WorldEnvironmentComponentSystem::GetCurrent(const WorldEnvironmentComponent& self) {
    return Get(self, self.currentEnvironmentId);
}

// Unlike DocData, this looks the row up with GetOrDefault, so a current environment whose row is
// missing gives 0 and does not throw.
int32_t WorldEnvironmentComponentSystem::GetCurrentMapId(const WorldEnvironmentComponent& self) {
    const WorldEnvironment* current = GetCurrent(self);
    const auto* row = current != nullptr ? Rows().GetOrDefault(current->configId) : nullptr;
    return row != nullptr ? row->MapId : 0;
}

// Checks only that the id is on the chain, not that it is unlocked; a caller that needs an
// unlocked environment has to see to that itself.
bool WorldEnvironmentComponentSystem::SetCurrent(WorldEnvironmentComponent& self, int32_t id) {
    if (!self.childDict.contains(id)) return false;
    self.currentEnvironmentId = id;
    return true;
}

// An environment that is already unlocked returns false and leaves the current one where it is, so
// a repeated unlock never moves the player.
bool WorldEnvironmentComponentSystem::UnlockChild(WorldEnvironmentComponent& self, int32_t id) {
    WorldEnvironment* environment = Get(self, id);
    if (environment == nullptr || !WorldEnvironmentSystem::Unlock(*environment)) return false;
    self.lastUnlockId = id;
    SetCurrent(self, id);
    return true;
}

// Differs from UnlockChild in that it resets the last and current ids even when the first
// environment was already unlocked; RebuildAfterLoad uses it as its final fallback.
void WorldEnvironmentComponentSystem::UnlockFirstChild(WorldEnvironmentComponent& self, int32_t firstId) {
    WorldEnvironment* environment = Get(self, firstId);
    if (environment == nullptr) return;
    WorldEnvironmentSystem::Unlock(*environment);
    self.lastUnlockId = firstId;
    SetCurrent(self, firstId);
}

WorldEnvironment* WorldEnvironmentComponentSystem::GetPre(const WorldEnvironmentComponent& self) {
    const auto* row = Rows().GetOrDefault(self.currentEnvironmentId);
    return row != nullptr ? Get(self, row->PreId) : nullptr;
}

// The neighbour comes from the table row but is looked up in childDict, so a NextId that is not on
// this chain gives null, as at the end of the chain.
WorldEnvironment* WorldEnvironmentComponentSystem::GetNext(const WorldEnvironmentComponent& self) {
    const auto* row = Rows().GetOrDefault(self.currentEnvironmentId);
    return row != nullptr ? Get(self, row->NextId) : nullptr;
}

bool WorldEnvironmentComponentSystem::UnlockNextChild(WorldEnvironmentComponent& self) {
    const WorldEnvironment* next = GetNext(self);
    return next != nullptr && UnlockChild(self, next->configId);
}

// With NeedWinCount at 3, the first two wins leave the count at 1 and 2; the third sets it back to
// 0 and unlocks the next environment. The count also returns to 0 when there is nothing further to
// unlock.
void WorldEnvironmentComponentSystem::AddCompleteCount(WorldEnvironmentComponent& self) {
    ++self.currentCompleteCount;
    if (self.currentCompleteCount < ItemHelper::LoadedTables().TbRaceConfig.NeedWinCount) return;
    self.currentCompleteCount = 0;
    UnlockNextChild(self);
}

void WorldEnvironmentComponentSystem::RebuildAfterLoad(WorldEnvironmentComponent& self, int32_t firstId) {
    OrderedDict<int32_t, Ref<WorldEnvironment>> saved;
    std::vector<Ref<WorldEnvironment>> gone;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* environment = dynamic_cast<WorldEnvironment*>(child)) {
                // TryAdd fails on a second child with the same config id, so the first one met is
                // kept and the duplicate is dropped with the rest.
                if (Rows().GetOrDefault(environment->configId) == nullptr || !saved.TryAdd(environment->configId, Ref<WorldEnvironment>(*environment)))
                    gone.emplace_back(*environment);
            }
    self.childDict.clear();
    ChainWalk::Walk(Rows(), firstId, [&](const WorldConfig::DocWorldEnvironment& row) {
        if (Ref<WorldEnvironment>* found = saved.Find(row.Id)) {
            // Entries are taken out of `saved` as the walk meets them. What is left afterwards has
            // a row but is not reachable from firstId.
            self.childDict.insert_or_assign(row.Id, std::move(*found));
            saved.erase(row.Id);
        } else {
            AddChild(self, row.Id); // a row added since the save joins locked
        }
    });
    for (auto& [id, environment] : saved) gone.push_back(environment);
    for (Ref<WorldEnvironment>& environment : gone) {
        LogPrinter::Warning("world environment " + std::to_string(environment->configId) +
                            " of the save is no longer on its chain; it is dropped");
        // Disposal waits until the loop over the children has ended, so that loop never runs over
        // a map that is being changed.
        environment->Dispose();
    }

    WorldEnvironment* current = GetCurrent(self);
    if (current == nullptr || !current->isUnlock) {
        // The current one is gone: the last unlocked one of the chain takes its place.
        int32_t lastUnlocked = 0;
        // childDict follows the chain, so the last match is the furthest one. With 1 and 2
        // unlocked, 3 locked and the saved current environment gone, 2 becomes current; 0 means
        // that none was unlocked.
        for (const auto& [id, environment] : self.childDict)
            if (environment->isUnlock) lastUnlocked = id;
        if (lastUnlocked != 0) SetCurrent(self, lastUnlocked);
        else UnlockFirstChild(self, firstId);
    }
    if (!self.childDict.contains(self.lastUnlockId)) self.lastUnlockId = self.currentEnvironmentId;
}

void WorldEnvironmentComponentSystem::WorldEnvironmentComponentAwakeSystem::Awake(WorldEnvironmentComponent& self,
                                                                                 int32_t firstId) {
    ChainWalk::Walk(Rows(), firstId, [&](const WorldConfig::DocWorldEnvironment& row) { AddChild(self, row.Id); });
    UnlockFirstChild(self, firstId);
}

} // namespace Quarvel
