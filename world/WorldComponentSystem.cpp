/*
 * Builds the worlds of a scene from the world table and keeps them in step with it after a load.
 * WorldComponent owns the World children, while its WorldDictComponent finds them by config id and
 * the WorldUnlockDictComponent below that tracks the unlocked ones. Most lookups here pass through
 * to those two and give null when the dictionary is missing. Both lifecycle paths end by making
 * the first world current, and both depend on the order in which dictionaries, worlds and unlocks
 * are set up.
 */
#include "world/WorldComponent.h"

#include "blocks/values/ConfigIdComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/WorldDictComponent.h"
#include "world/WorldEnvironmentComponent.h"

#include <string>
#include <vector>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// The world becomes a child of WorldComponent and the dictionary receives a reference to it.
// Callers pass ids not yet filed, since the result of AddToDict is not checked here.
World& AddWorld(WorldComponent& self, WorldDictComponent& dict, int32_t configId) {
    auto* world = self.AddChild<World>(configId);
    WorldDictComponentSystem::AddToDict(dict, *world);
    return *world;
}

// The first world is the one whose id is firstConfigId, so the worlds must be filed before this
// runs. CanUnlock still decides; a first world that fails it stays locked.
void UnlockFirst(WorldComponent& self, WorldDictComponent& dict) {
    if (World* first = WorldDictComponentSystem::GetFirst(dict)) {
        if (WorldSystem::CanUnlock(*first)) WorldSystem::Unlock(*first);
    } else {
        LogPrinter::Error("the first world " + std::to_string(dict.firstConfigId) + " has no row in TbWorld");
    }
    (void)self;
}

// The saved worlds against the world table as it is now: a world whose row is gone is dropped,
// a row added since the save gets a locked world.
void RebuildWorlds(WorldComponent& self, WorldDictComponent& dict) {
    // References from before are dropped first, because AddToDict refuses an id that is already
    // filed and would send valid worlds to the gone list.
    dict.dict.clear();
    std::vector<Ref<World>> gone;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children) {
            auto* world = dynamic_cast<World*>(child);
            // Children that are not worlds, and worlds without an id component, are passed over:
            // they are neither filed nor disposed.
            if (world == nullptr || world->GetComponent<ConfigIdComponent>() == nullptr) continue;
            // The row is checked before filing, so a world without one never enters the
            // dictionary. A second saved world with the same id fails AddToDict and is dropped
            // too: of two worlds with id 2, the one met first stays.
            if (T().TbWorld.GetOrDefault(world->ConfigId()) == nullptr || !WorldDictComponentSystem::AddToDict(dict, *world))
                gone.emplace_back(*world);
        }
    // Disposal waits until the walk above is over, so that the children are not changed while they
    // are being iterated.
    for (Ref<World>& world : gone) {
        LogPrinter::Warning("world " + std::to_string(world->ConfigId()) + " of the save has no row in TbWorld; it is dropped");
        world->Dispose();
    }
    for (const WorldConfig::DocWorld& row : T().TbWorld.DataList())
        if (!dict.dict.contains(row.Id)) AddWorld(self, dict, row.Id);
    // Get can be used without a null check: the ids left in the dictionary either passed the row
    // check or were just taken from the table.
    for (auto& [id, world] : dict.dict)
        if (auto* environments = world->GetComponent<WorldEnvironmentComponent>())
            WorldEnvironmentComponentSystem::RebuildAfterLoad(*environments, T().TbWorld.Get(id).EnvironmentId);
    // A saved first id is kept as long as its world exists, even if WorldStartId has changed. If
    // the save says 3, row 3 is gone and WorldStartId is 1, then world 1 becomes the first and is
    // unlocked if it can be.
    if (WorldDictComponentSystem::GetFirst(dict) == nullptr) {
        LogPrinter::Warning("the first world " + std::to_string(dict.firstConfigId) + " of the save is gone; the first world is now " +
                            std::to_string(T().TbWorldConfig.WorldStartId));
        dict.firstConfigId = T().TbWorldConfig.WorldStartId;
        UnlockFirst(self, dict);
    }
}

} // namespace

World* WorldComponentSystem::GetCurrent(const WorldComponent& self) {
    const WorldDictComponent* dict = GetChildDict(self);
    return dict != nullptr ? WorldDictComponentSystem::GetCurrent(*dict) : nullptr;
}

World* WorldComponentSystem::GetCurrent(const EntityScene& scene) {
    const WorldComponent* worlds = Of(scene);
    return worlds == nullptr ? nullptr : GetCurrent(*worlds);
}

WorldComponent* WorldComponentSystem::Of(const EntityScene& scene) { return scene.GetComponent<WorldComponent>(); }

WorldDictComponent* WorldComponentSystem::GetChildDict(const WorldComponent& self) {
    return self.GetComponent<WorldDictComponent>();
}

IdleTapComponent* WorldComponentSystem::GetTap(const WorldComponent& self) { return self.GetComponent<IdleTapComponent>(); }

IdleInComeComponent* WorldComponentSystem::GetInCome(const WorldComponent& self) {
    return self.GetComponent<IdleInComeComponent>();
}

World* WorldComponentSystem::GetFirstChild(const WorldComponent& self) {
    const WorldDictComponent* dict = GetChildDict(self);
    return dict != nullptr ? WorldDictComponentSystem::GetFirst(*dict) : nullptr;
}

World* WorldComponentSystem::GetChild(const WorldComponent& self, int32_t configId) {
    const WorldDictComponent* dict = GetChildDict(self);
    return dict != nullptr ? WorldDictComponentSystem::Get(*dict, configId) : nullptr;
}

World* WorldComponentSystem::GetCurrentPre(const WorldComponent& self) {
    const WorldDictComponent* dict = GetChildDict(self);
    return dict != nullptr ? WorldDictComponentSystem::GetCurrentPre(*dict) : nullptr;
}

World* WorldComponentSystem::GetCurrentNext(const WorldComponent& self) {
    const WorldDictComponent* dict = GetChildDict(self);
    return dict != nullptr ? WorldDictComponentSystem::GetCurrentNext(*dict) : nullptr;
}

World* WorldComponentSystem::SetPreAsCurrent(WorldComponent& self) {
    WorldDictComponent* dict = GetChildDict(self);
    return dict != nullptr ? WorldDictComponentSystem::SetPreAsCurrent(*dict) : nullptr;
}

World* WorldComponentSystem::SetNextAsCurrent(WorldComponent& self) {
    WorldDictComponent* dict = GetChildDict(self);
    return dict != nullptr ? WorldDictComponentSystem::SetNextAsCurrent(*dict) : nullptr;
}

// False also covers a missing dictionary. That is the case during RebuildWorlds, when the unlocked
// dictionary has been removed.
bool WorldComponentSystem::AddToUnlockDict(WorldComponent& self, World& world) {
    WorldDictComponent* dict = GetChildDict(self);
    WorldUnlockDictComponent* unlocked = dict != nullptr ? WorldDictComponentSystem::GetUnlockDict(*dict) : nullptr;
    return unlocked != nullptr && WorldUnlockDictComponentSystem::AddToDict(*unlocked, world);
}

// Follows the latest unlocked world, not the lowest locked id: with 1 and 2 unlocked and 2 the
// latest, the result is the world that 2 names as its next. When that world has no successor, or
// nothing is unlocked yet, it falls back to the first world. Null means that all are unlocked or a
// dictionary is missing.
World* WorldComponentSystem::GetNextUnlockChild(const WorldComponent& self) {
    const WorldDictComponent* dict = GetChildDict(self);
    const WorldUnlockDictComponent* unlocked = dict != nullptr ? WorldDictComponentSystem::GetUnlockDict(*dict) : nullptr;
    if (unlocked == nullptr || WorldUnlockDictComponentSystem::IsAllUnlock(*unlocked)) return nullptr;
    if (World* next = WorldDictComponentSystem::GetNext(*dict, unlocked->latestUnlockConfigId)) return next;
    return WorldDictComponentSystem::GetFirst(*dict);
}

void WorldComponentSystem::WorldComponentAwakeSystem::Awake(WorldComponent& self) {
    auto* dict = self.AddComponent<WorldDictComponent>(T().TbWorldConfig.WorldStartId);
    // Added before UnlockFirst, so that the first world can be filed as unlocked. The world
    // dictionary is still empty here, so its own awake finds nothing to file.
    dict->AddComponent<WorldUnlockDictComponent>();
    for (const WorldConfig::DocWorld& row : T().TbWorld.DataList()) AddWorld(self, *dict, row.Id);
    self.AddComponent<IdleTapComponent>();
    self.AddComponent<IdleInComeComponent>();
    UnlockFirst(self, *dict);
    WorldDictComponentSystem::SetCurrent(*dict, WorldDictComponentSystem::GetFirst(*dict));
}

void WorldComponentSystem::WorldComponentDeserializeSystem::Deserialize(WorldComponent& self) {
    auto* dict = GetChildDict(self);
    if (dict == nullptr) dict = self.AddComponent<WorldDictComponent>(T().TbWorldConfig.WorldStartId);
    // Removed before the worlds are rebuilt, so that no reference to a dropped world remains in
    // it. It comes back below.
    dict->RemoveComponent<WorldUnlockDictComponent>();
    RebuildWorlds(self, *dict);
    if (GetTap(self) == nullptr) self.AddComponent<IdleTapComponent>();
    if (GetInCome(self) == nullptr) self.AddComponent<IdleInComeComponent>();
    // Its awake files the unlocked worlds from the finished dictionary, including a first world
    // unlocked during the rebuild.
    dict->AddComponent<WorldUnlockDictComponent>();
    WorldDictComponentSystem::SetCurrent(*dict, WorldDictComponentSystem::GetFirst(*dict));
}

} // namespace Quarvel
