/*
 * Answers whether a chapter is open or complete and passes its cool-down calls on to its stages.
 * The stages hang on the chapter's StageComponent, while neighbouring chapters are reached through
 * its parent ChapterComponent. IsPreComplete joins the two: it finds the previous chapter through
 * the parent's dictionary, then asks that chapter's Novice stage.
 */
#include "stages/Chapter.h"

#include "blocks/items/ItemHelper.h"
#include "core/LogPrinter.h"
#include "stages/ChapterComponent.h"
#include "stages/StageComponent.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

const DocChapter& Chapter::DocData() const { return ItemHelper::LoadedTables().TbChapter.Get(configId); }

StageComponent* ChapterSystem::GetStageComponent(const Chapter& self) { return self.GetComponent<StageComponent>(); }

ChapterComponent* ChapterSystem::GetChapterComponent(const Chapter& self) {
    // A parent of another type gives null; GetPre then finds no previous chapter, and the chapter
    // counts as open.
    return dynamic_cast<ChapterComponent*>(self.Parent());
}

Stage* ChapterSystem::GetCurrent(const Chapter& self) {
    const StageComponent* stages = GetStageComponent(self);
    return stages == nullptr ? nullptr : StageComponentSystem::GetCurrent(*stages);
}

Chapter* ChapterSystem::GetPre(const Chapter& self) {
    const int32_t preId = self.DocData().PreId;
    const ChapterComponent* chapters = GetChapterComponent(self);
    // A PreId of 0 or less means there is no previous chapter. A positive one missing from the
    // parent's dictionary also ends in null.
    if (preId <= 0 || chapters == nullptr) return nullptr;
    return ChapterComponentSystem::Get(*chapters, preId);
}

bool ChapterSystem::IsPreComplete(const Chapter& self) {
    const Chapter* pre = GetPre(self);
    if (pre == nullptr) return true;
    const StageComponent* stages = GetStageComponent(*pre);
    // The stage is looked up here because IsAllNoviceComplete returns false both for an unfinished
    // Novice stage and for a missing one, and a missing one must not keep this chapter closed.
    if (stages != nullptr && StageComponentSystem::Get(*stages, StageType::Novice) != nullptr)
        return IsAllNoviceComplete(*pre);
    // Open rather than closed for good; said once per chapter.
    if (ChapterComponent* chapters = GetChapterComponent(self); chapters != nullptr && chapters->loggedNoNovice.insert(self.configId))
        LogPrinter::Warning("chapter " + std::to_string(self.configId) + " follows chapter " + std::to_string(pre->configId) +
                            ", which has no Novice stage; it counts as open");
    return true;
}

bool ChapterSystem::IsAllNoviceComplete(const Chapter& self) {
    const StageComponent* stages = GetStageComponent(self);
    const Stage* novice = stages == nullptr ? nullptr : StageComponentSystem::Get(*stages, StageType::Novice);
    return novice != nullptr && StageSystem::IsAllComplete(*novice);
}

bool ChapterSystem::IsAllComplete(const Chapter& self) {
    const StageComponent* stages = GetStageComponent(self);
    return stages != nullptr && StageComponentSystem::IsAllComplete(*stages);
}

void ChapterSystem::ContinueCoolDownTimer(Chapter& self) {
    if (StageComponent* stages = GetStageComponent(self)) StageComponentSystem::ContinueCoolDownTimer(*stages);
}

void ChapterSystem::FinishCoolDownTimer(Chapter& self) {
    if (StageComponent* stages = GetStageComponent(self)) StageComponentSystem::FinishCoolDownTimer(*stages);
}

void ChapterSystem::ChapterAwakeSystem::Awake(Chapter& self, int32_t configId) {
    // Set before DocData is called, since that finds the row by configId; the row then gives the
    // stage chain its start.
    self.configId = configId;
    self.AddComponent<StageComponent>(self.DocData().StartId);
}

} // namespace Quarvel
