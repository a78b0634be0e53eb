/*
 * Stores progress flags and recorded ids in two dictionaries, both keyed by the enum's integer
 * value. A flag's first write wins until ResetBool removes the entry.
 */
#include "blocks/values/GameStatsComponent.h"

namespace Quarvel {

namespace {
int32_t Key(GameStatsType type) { return static_cast<int32_t>(type); }
} // namespace

bool GameStatsComponentSystem::GetBool(const GameStatsComponent& self, GameStatsType type) {
    const bool* value = self.boolDict.Find(Key(type));
    return value != nullptr && *value;
}

void GameStatsComponentSystem::SetBool(GameStatsComponent& self, GameStatsType type) {
    // After TryAddBool has stored false, this changes nothing and GetBool stays false; ResetBool
    // must run first.
    self.boolDict.TryAdd(Key(type), true);
}

bool GameStatsComponentSystem::TryAddBool(GameStatsComponent& self, GameStatsType type) {
    return self.boolDict.TryAdd(Key(type), false);
}

void GameStatsComponentSystem::ResetBool(GameStatsComponent& self, GameStatsType type) {
    self.boolDict.erase(Key(type));
}

void GameStatsComponentSystem::SetExist(GameStatsComponent& self, GameStatsType type, int32_t value) {
    self.existDict[Key(type)].insert(value);
}

bool GameStatsComponentSystem::GetExist(const GameStatsComponent& self, GameStatsType type, int32_t value) {
    // Find leaves the dictionary unchanged, so asking about an unrecorded type adds no empty set.
    const OrderedHashSet<int32_t>* ids = self.existDict.Find(Key(type));
    return ids != nullptr && ids->contains(value);
}

} // namespace Quarvel
