/*
 * Matches a loaded tree to the table chains at three levels: chapters, then their stages, then
 * their sub-stages. Each level collects its saved members by row id, clears its dictionaries and
 * walks the chain, reusing a saved member or making a new one. What the walk did not claim is
 * disposed, and a current id is corrected last, when the new chain is known. With a chain of 1, 2,
 * 4 and saved members 1, 2, 3, members 1 and 2 are kept, 4 is made and 3 is dropped.
 */
#include "stages/ChapterTreeLoader.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/LogPrinter.h"
#include "stages/ChapterComponent.h"
#include "stages/StageComponent.h"
#include "tables/Tables.h"

#include <string>
#include <vector>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// The saved members of one class under `owner`, by row id; those whose row is gone, and second
// members of one row, go to `gone`.
template <class T, class Rows>
OrderedDict<int32_t, Ref<T>> SavedMembers(const Entity& owner, const Rows& rows, std::vector<Ref<T>>& gone) {
    // The first member of a row wins: TryAdd refuses a second one, which then goes to `gone`.
    OrderedDict<int32_t, Ref<T>> saved;
    if (const ChildMap* children = owner.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* member = dynamic_cast<T*>(child))
                if (rows.GetOrDefault(member->configId) == nullptr || !saved.TryAdd(member->configId, Ref<T>(*member)))
                    gone.emplace_back(*member);
    return saved;
}

// The first saved count-down child, made when the save has none.
Ref<WrapRepeatedRestTimer> TimerChild(Entity& owner) {
    if (const ChildMap* children = owner.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) return Ref<WrapRepeatedRestTimer>(*timer);
    return Ref<WrapRepeatedRestTimer>(*owner.AddChild<WrapRepeatedRestTimer>());
}

template <class T>
void Drop(std::vector<Ref<T>>& gone, OrderedDict<int32_t, Ref<T>>& leftOver, const char* what) {
    // Two kinds of member meet here: those already in `gone`, without a row or duplicated, and
    // those whose row exists but was not reached by the walk. This has to run after the walk,
    // which erases every member it reuses.
    for (auto& [id, member] : leftOver) gone.push_back(member);
    for (Ref<T>& member : gone) {
        // Logged before Dispose, while the member's configId can still be read.
        LogPrinter::Warning(std::string(what) + " " + std::to_string(member->configId) +
                            " of the save is no longer on its chain; it is dropped");
        member->Dispose();
    }
}

// The first incomplete member of the chain, or its last when all are complete; 0 for none.
template <class Dict, class Complete>
int32_t FirstIncomplete(const Dict& dict, Complete&& complete) {
    // With 1 and 2 complete and 3 not, the result is 3. With all three complete, last ends at 3 as
    // well. An empty chain returns 0.
    int32_t last = 0;
    for (const auto& [id, member] : dict) {
        if (!complete(*member)) return id;
        last = id;
    }
    return last;
}

void RebuildStage(ChapterComponent& chapters, Stage& stage) {
    std::vector<Ref<SubStage>> gone;
    OrderedDict<int32_t, Ref<SubStage>> saved = SavedMembers<SubStage>(stage, T().TbSubStage, gone);
    // Filled anew so that the order follows the current chain and no dropped sub-stage stays
    // listed.
    stage.childDict.clear();
    stage.completedChildDict.clear();
    ChainWalk::Walk(T().TbSubStage, stage.DocData().StartId, [&](const DocSubStage& row) {
        if (Ref<SubStage>* found = saved.Find(row.Id)) {
            // Copied before the erase, because `found` points into the entry that is about to be
            // removed.
            Ref<SubStage> subStage = *found;
            saved.erase(row.Id);
            stage.childDict.insert_or_assign(row.Id, subStage);
            ChapterComponentSystem::AddSubStageDict(chapters, *subStage);
        } else {
            stage.childDict.insert_or_assign(row.Id, Ref<SubStage>(*stage.AddChild<SubStage>(row.Id)));
        }
        // Read back from the dictionary so that reused and new sub-stages take the same path for
        // completion.
        SubStage& subStage = *stage.childDict.Find(row.Id)->get();
        if (subStage.isComplete) {
            StageSystem::AddComplete(stage, subStage);
            // The chapter-wide dictionary was cleared in Rebuild, so each completed sub-stage has
            // to be entered again as well as in its own stage.
            ChapterComponentSystem::AddCompleteSubStageDict(chapters, subStage);
        }
    });
    Drop(gone, saved, "sub-stage");
    stage.coolDownTimer = TimerChild(stage);
    // A saved choice that is still on the chain is kept, even when an earlier sub-stage is
    // incomplete.
    if (!stage.childDict.contains(stage.currentSubStageId))
        stage.currentSubStageId = FirstIncomplete(stage.childDict, [](const SubStage& s) { return s.isComplete; });
}

void RebuildStages(ChapterComponent& chapters, Chapter& chapter) {
    StageComponent* stages = ChapterSystem::GetStageComponent(chapter);
    if (stages == nullptr) {
        // With no saved stages to match, a new component is started from the chapter's StartId,
        // just as in the chapter's Awake.
        chapter.AddComponent<StageComponent>(chapter.DocData().StartId);
        return;
    }
    std::vector<Ref<Stage>> gone;
    OrderedDict<int32_t, Ref<Stage>> saved = SavedMembers<Stage>(*stages, T().TbStage, gone);
    stages->childDict.clear();
    stages->completedChildDict.clear();
    stages->typeDict.clear();
    ChainWalk::Walk(T().TbStage, chapter.DocData().StartId, [&](const DocStage& row) {
        if (Ref<Stage>* found = saved.Find(row.Id)) {
            // The reference is copied out before its entry in `saved` is erased, as for
            // sub-stages.
            Ref<Stage> stage = *found;
            saved.erase(row.Id);
            stages->childDict.insert_or_assign(row.Id, stage);
            StageComponentSystem::AddTypeDict(*stages, *stage);
            RebuildStage(chapters, *stage);
        } else {
            stages->childDict.insert_or_assign(row.Id, Ref<Stage>(*stages->AddChild<Stage>(row.Id)));
        }
        Stage& stage = *stages->childDict.Find(row.Id)->get();
        // Completion is taken from the stage's own saved flag, since completedChildDict was
        // emptied above.
        if (stage.isComplete) StageComponentSystem::AddComplete(*stages, stage);
    });
    Drop(gone, saved, "stage");
    if (!stages->childDict.contains(stages->currentStageConfigId))
        stages->currentStageConfigId = FirstIncomplete(stages->childDict, [](const Stage& s) { return s.isComplete; });
}

} // namespace

void ChapterTreeLoader::Rebuild(ChapterComponent& self) {
    std::vector<Ref<Chapter>> gone;
    OrderedDict<int32_t, Ref<Chapter>> saved = SavedMembers<Chapter>(self, T().TbChapter, gone);
    // The tree-wide dictionaries are cleared once here, before the lower levels add to them.
    // Members dropped further down are not entered again, so no entry is left pointing at them.
    self.childDict.clear();
    self.completedChildDict.clear();
    self.subStageDict.clear();
    // The walk starts at the table's first chapter, not at currentChapterId, which only tells
    // which chapter is selected.
    ChainWalk::Walk(T().TbChapter, T().TbStageConfig.FirstChapterId, [&](const DocChapter& row) {
        if (Ref<Chapter>* found = saved.Find(row.Id)) {
            Ref<Chapter> chapter = *found;
            saved.erase(row.Id);
            self.childDict.insert_or_assign(row.Id, chapter);
            RebuildStages(self, *chapter);
        } else {
            self.childDict.insert_or_assign(row.Id, Ref<Chapter>(*self.AddChild<Chapter>(row.Id)));
        }
    });
    Drop(gone, saved, "chapter");
    // A save made before the gate existed gets a closed one; the feature check opens it.
    if (ChapterComponentSystem::GetFeature(self) == nullptr)
        self.AddComponent<WrapFeatureComponent>(T().TbRaceConfig.RaceFeatureId);
    self.venueCardTimer = TimerChild(self);
    // This comes after the walk because IsAllComplete asks each chapter's StageComponent, which
    // RebuildStages has filled again by then.
    if (!self.childDict.contains(self.currentChapterId))
        self.currentChapterId = FirstIncomplete(self.childDict, [](const Chapter& c) { return ChapterSystem::IsAllComplete(c); });
}

} // namespace Quarvel
