/*
 * Fits the loaded members of a race series to the current table chains and refills the
 * dictionaries that index them. Rebuild treats the races first, then the rank ladder, then the
 * feature gate and the cooldown timer. A chain's dictionary has to be refilled before the current
 * id is checked against it, since that check decides whether the id still names something.
 */
#include "race/RaceSeriesLoader.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/LogPrinter.h"
#include "race/RaceComponent.h"
#include "tables/Tables.h"

#include <string>
#include <vector>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// The saved members of one class under `owner`, by row id; second members of one row go to `gone`.
template <class M>
OrderedDict<int32_t, Ref<M>> SavedMembers(const Entity& owner, std::vector<Ref<M>>& gone) {
    // The first member met for an id is kept. Members are only collected here, and disposing waits
    // until the child map is no longer being iterated.
    OrderedDict<int32_t, Ref<M>> saved;
    if (const ChildMap* children = owner.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* member = dynamic_cast<M*>(child))
                if (!saved.TryAdd(member->configId, Ref<M>(*member))) gone.emplace_back(*member);
    return saved;
}

// Walks the chain from `start`, taking each saved member of a row and creating the missing ones;
// what is left of the save is dropped.
template <class M, class Rows>
void RebuildChain(Entity& owner, const Rows& rows, int32_t start, OrderedDict<int32_t, Ref<M>>& dict, const char* what) {
    // If the save holds 1, 2 and 5 and the chain now runs 1, 3, 2, the dictionary becomes 1, 3, 2
    // with a new member for 3, and 5 is dropped. Kept members carry their saved progress over.
    std::vector<Ref<M>> gone;
    OrderedDict<int32_t, Ref<M>> saved = SavedMembers<M>(owner, gone);
    dict.clear();
    ChainWalk::Walk(rows, start, [&](const auto& row) {
        if (Ref<M>* found = saved.Find(row.Id)) {
            dict.insert_or_assign(row.Id, *found);
            // Erasing each member that was taken leaves in `saved` exactly those the chain did not
            // reach.
            saved.erase(row.Id);
        } else {
            dict.insert_or_assign(row.Id, Ref<M>(*owner.AddChild<M>(row.Id)));
        }
    });
    for (auto& [id, member] : saved) gone.push_back(member);
    for (Ref<M>& member : gone) {
        LogPrinter::Warning(std::string(what) + " " + std::to_string(member->configId) + " of the save is no longer on its chain; it is dropped");
        member->Dispose();
    }
}

// A timer that came with the save is reused with its state; a new one is added only when there is
// none.
Ref<WrapRepeatedRestTimer> TimerChild(Entity& owner) {
    if (const ChildMap* children = owner.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) return Ref<WrapRepeatedRestTimer>(*timer);
    return Ref<WrapRepeatedRestTimer>(*owner.AddChild<WrapRepeatedRestTimer>());
}

// The dictionary is in chain order, so its first key is the chain's start; 0 stands for an empty
// chain.
template <class Dict>
int32_t FirstKey(const Dict& dict) {
    return dict.empty() ? 0 : dict.begin()->first;
}

void RebuildLadder(RaceRankComponent& ladder) {
    RebuildChain<RaceRank>(ladder, T().TbRaceRank, T().TbRaceConfig.FirstRaceRank, ladder.childDict, "race rank");
    if (!ladder.childDict.contains(ladder.currentRank)) {
        ladder.currentRank = FirstKey(ladder.childDict);
        // A step the marker has just moved to needs starting, because GetReward refuses steps that
        // are not started.
        if (RaceRank* first = RaceRankComponentSystem::GetCurrent(ladder)) RaceRankSystem::SetStart(*first);
    }
}

} // namespace

void RaceSeriesLoader::Rebuild(RaceComponent& self) {
    RebuildChain<Race>(self, T().TbRace, T().TbRaceConfig.FirstRaceId, self.childDict, "series race");
    // Derived from the isComplete flags on each load, so it cannot name a race that was dropped
    // above.
    self.completedChildDict.clear();
    for (auto& [id, race] : self.childDict)
        if (race->isComplete) self.completedChildDict.TryAdd(id, race);
    if (!self.childDict.contains(self.currentStageConfigId)) self.currentStageConfigId = FirstKey(self.childDict);
    // A ladder that is added here needs no rebuild, as its awake system walks the chain itself.
    if (RaceRankComponent* ladder = RaceComponentSystem::GetRankComponent(self)) RebuildLadder(*ladder);
    else self.AddComponent<RaceRankComponent>();
    // A save made before the gate existed gets a closed one; the feature check opens it.
    if (RaceComponentSystem::GetFeature(self) == nullptr) self.AddComponent<WrapFeatureComponent>(T().TbRaceConfig.RaceFeatureId);
    self.coolDownTimer = TimerChild(self);
}

} // namespace Quarvel
