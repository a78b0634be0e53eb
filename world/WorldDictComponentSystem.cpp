/*
 * Looks worlds up by config id, walks from one to its neighbours and records which are unlocked.
 * The world dictionary is the base: the unlocked one reaches it through its parent and holds a
 * subset of the same worlds. Neighbours come from the ids in a world's ConfigIdComponent, not from
 * the order of the dictionary. Both hold references to worlds that are children of WorldComponent,
 * so clearing them disposes no world; Remove does so explicitly.
 */
#include "world/WorldDictComponent.h"

#include "blocks/values/ConfigIdComponent.h"
#include "world/World.h"

namespace Quarvel {

namespace {

World* Find(const OrderedDict<int32_t, Ref<World>>& dict, int32_t configId) {
    const Ref<World>* found = dict.Find(configId);
    return found != nullptr ? found->get() : nullptr;
}

const ConfigIdComponent* IdOf(const World& world) { return world.GetComponent<ConfigIdComponent>(); }

} // namespace

bool WorldUnlockDictComponentSystem::AddToDict(WorldUnlockDictComponent& self, World& world) {
    // The unlock flag must be set before the world is filed. It is tested first, so a locked world
    // leaves no entry, and a world filed twice changes neither the list nor the latest id.
    if (!WorldSystem::IsUnlock(world) || !self.dict.TryAdd(world.ConfigId(), Ref<World>(world))) return false;
    self.list.emplace_back(world);
    self.latestUnlockConfigId = world.ConfigId();
    return true;
}

World* WorldUnlockDictComponentSystem::GetChild(const WorldUnlockDictComponent& self, int32_t configId) {
    return Find(self.dict, configId);
}

World* WorldUnlockDictComponentSystem::GetLastUnlockChild(const WorldUnlockDictComponent& self) {
    return Find(self.dict, self.latestUnlockConfigId);
}

// With worlds chained 1, 2, 3 and only 1 unlocked, id 2 gives true and id 3 false. An unknown id,
// a world with nothing before it and a missing parent dictionary also give true.
bool WorldUnlockDictComponentSystem::IsPreUnlock(const WorldUnlockDictComponent& self, int32_t configId) {
    const auto* worlds = dynamic_cast<const WorldDictComponent*>(self.Parent());
    const World* world = worlds != nullptr ? WorldDictComponentSystem::Get(*worlds, configId) : nullptr;
    const World* pre = worlds != nullptr ? WorldDictComponentSystem::GetPre(*worlds, configId) : nullptr;
    return world == nullptr || pre == nullptr || self.dict.contains(pre->ConfigId());
}

bool WorldUnlockDictComponentSystem::IsAllUnlock(const WorldUnlockDictComponent& self) {
    const auto* worlds = dynamic_cast<const WorldDictComponent*>(self.Parent());
    // Comparing sizes is enough because ids are unique in both dictionaries and the unlocked one
    // is filled with worlds of the other. Without a parent the answer is false.
    return worlds != nullptr && self.dict.size() == worlds->dict.size();
}

void WorldUnlockDictComponentSystem::WorldUnlockDictComponentAwakeSystem::Awake(WorldUnlockDictComponent& self) {
    if (auto* worlds = dynamic_cast<WorldDictComponent*>(self.Parent()))
        for (auto& [id, world] : worlds->dict) AddToDict(self, *world);
}

void WorldUnlockDictComponentSystem::WorldUnlockDictComponentDestroySystem::Destroy(WorldUnlockDictComponent& self) {
    self.list.clear();
    self.dict.clear();
    self.latestUnlockConfigId = 0;
}

World* WorldDictComponentSystem::GetFirst(const WorldDictComponent& self) { return Find(self.dict, self.firstConfigId); }

World* WorldDictComponentSystem::Get(const WorldDictComponent& self, int32_t configId) { return Find(self.dict, configId); }

World* WorldDictComponentSystem::GetPre(const WorldDictComponent& self, int32_t configId) {
    const World* world = Get(self, configId);
    const ConfigIdComponent* id = world != nullptr ? IdOf(*world) : nullptr;
    // The neighbour id is looked up like any other, so an id that is not filed ends the chain with
    // null.
    return id != nullptr ? Get(self, id->preConfigId) : nullptr;
}

World* WorldDictComponentSystem::GetNext(const WorldDictComponent& self, int32_t configId) {
    const World* world = Get(self, configId);
    const ConfigIdComponent* id = world != nullptr ? IdOf(*world) : nullptr;
    return id != nullptr ? Get(self, id->nextConfigId) : nullptr;
}

World* WorldDictComponentSystem::GetCurrent(const WorldDictComponent& self) {
    // The reference can still be set after its world was disposed, so both are tested before the
    // pointer is handed out.
    return self.current && !self.current->IsDisposed() ? self.current.get() : nullptr;
}

void WorldDictComponentSystem::SetCurrent(WorldDictComponent& self, World* world) {
    self.current = world != nullptr ? Ref<World>(*world) : Ref<World>();
}

World* WorldDictComponentSystem::GetCurrentPre(const WorldDictComponent& self) {
    const World* current = GetCurrent(self);
    return current != nullptr ? GetPre(self, current->ConfigId()) : nullptr;
}

World* WorldDictComponentSystem::GetCurrentNext(const WorldDictComponent& self) {
    const World* current = GetCurrent(self);
    return current != nullptr ? GetNext(self, current->ConfigId()) : nullptr;
}

// The result becomes current even when it is null: stepping back from a world with nothing before
// it leaves no current world, and further steps return null until SetCurrent is called.
World* WorldDictComponentSystem::SetPreAsCurrent(WorldDictComponent& self) {
    World* pre = GetCurrentPre(self);
    SetCurrent(self, pre);
    return pre;
}

World* WorldDictComponentSystem::SetNextAsCurrent(WorldDictComponent& self) {
    World* next = GetCurrentNext(self);
    SetCurrent(self, next);
    return next;
}

bool WorldDictComponentSystem::AddToDict(WorldDictComponent& self, World& world) {
    return self.dict.TryAdd(world.ConfigId(), Ref<World>(world));
}

bool WorldDictComponentSystem::Remove(WorldDictComponent& self, int32_t configId) {
    Ref<World> world;
    // The reference is copied out because the entry found is about to be erased, and the world is
    // still needed for the comparison and the disposal.
    if (Ref<World>* found = self.dict.Find(configId)) world = *found;
    if (!world) return false;
    self.dict.erase(configId);
    // Current is cleared before the disposal, so it does not keep pointing at the removed world.
    if (self.current == world) self.current = nullptr;
    world->Dispose();
    return true;
}

WorldUnlockDictComponent* WorldDictComponentSystem::GetUnlockDict(const WorldDictComponent& self) {
    return self.GetComponent<WorldUnlockDictComponent>();
}

void WorldDictComponentSystem::WorldDictComponentDestroySystem::Destroy(WorldDictComponent& self) {
    self.dict.clear();
    self.current = nullptr;
}

} // namespace Quarvel
