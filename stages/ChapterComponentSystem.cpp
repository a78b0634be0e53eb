/*
 * Builds and keeps the tree of chapters, opens the race gate and runs the venue card over the
 * stages' cool-downs. Awake fills a new tree from the chain of table rows, while Deserialize hands
 * a loaded one to ChapterTreeLoader; both leave childDict in chain order. Starting the card ends
 * the chapters' cool-downs, its ticks arrive through ChapterComponentCoolDownTimer, and
 * FinishAction announces its end. After a load, ContinueCoolDownTimer has to follow the rebuild,
 * since it reaches the stages through childDict.
 */
#include "stages/ChapterComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/LogPrinter.h"
#include "core/TimerInvokeType.h"
#include "stages/ChapterTreeLoader.h"
#include "stages/StageComponent.h"
#include "stages/StageEvents.h"
#include "tables/Tables.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

} // namespace

WrapFeatureComponent* ChapterComponentSystem::GetFeature(const ChapterComponent& self) {
    return self.GetComponent<WrapFeatureComponent>();
}

bool ChapterComponentSystem::Activate(ChapterComponent& self, int32_t condition) {
    WrapFeatureComponent* feature = GetFeature(self);
    if (feature == nullptr || !WrapFeatureComponentSystem::ActivateOnCondition(*feature, condition)) return false;
    // Published after the gate has reported opening, so a sweep that finds it already open starts
    // nothing twice.
    PublishInDomain(self, ActiveChapterComponentEvent{});
    return true;
}

bool ChapterComponentSystem::IsActive(const ChapterComponent& self) {
    const WrapFeatureComponent* feature = GetFeature(self);
    return feature != nullptr && WrapFeatureComponentSystem::IsActivate(*feature);
}

Chapter* ChapterComponentSystem::Get(const ChapterComponent& self, int32_t configId) {
    const Ref<Chapter>* found = self.childDict.Find(configId);
    return found == nullptr ? nullptr : found->get();
}

Chapter* ChapterComponentSystem::GetCurrent(const ChapterComponent& self) { return Get(self, self.currentChapterId); }

// Follows the three current ids down from chapter to stage to sub-stage; a missing link at either
// upper level gives null.
SubStage* ChapterComponentSystem::GetCurrentSubStage(const ChapterComponent& self) {
    const Chapter* chapter = GetCurrent(self);
    const Stage* stage = chapter == nullptr ? nullptr : ChapterSystem::GetCurrent(*chapter);
    return stage == nullptr ? nullptr : StageSystem::GetCurrent(*stage);
}

void ChapterComponentSystem::SetSelectChapter(ChapterComponent& self, int32_t id) {
    // Checked first so that currentChapterId keeps naming a member of the tree, which GetCurrent
    // relies on. Choosing the chapter already selected passes the check and publishes the event
    // again.
    if (!self.childDict.contains(id)) {
        LogPrinter::Warning("SetSelectChapter: no chapter " + std::to_string(id) + " on the map; chapter " +
                            std::to_string(self.currentChapterId) + " stays selected");
        return;
    }
    self.currentChapterId = id;
    PublishInDomain(self, SetCurrentChapterEvent{Ref<ChapterComponent>(self)});
}

SubStage* ChapterComponentSystem::GetSubStage(const ChapterComponent& self, int64_t entityId) {
    const Ref<SubStage>* found = self.subStageDict.Find(entityId);
    return found == nullptr ? nullptr : found->get();
}

void ChapterComponentSystem::AddSubStageDict(ChapterComponent& self, SubStage& subStage) {
    // TryAdd leaves an existing entry alone, so registering the same sub-stage again is harmless.
    self.subStageDict.TryAdd(subStage.Id, Ref<SubStage>(subStage));
}

void ChapterComponentSystem::AddCompleteSubStageDict(ChapterComponent& self, SubStage& subStage) {
    self.completedChildDict.TryAdd(subStage.configId, Ref<SubStage>(subStage));
}

Stage* ChapterComponentSystem::GetMinCooldownStage(const ChapterComponent& self) {
    Stage* best = nullptr;
    // Compared in single precision, as the button shows it.
    float min = static_cast<float>(std::numeric_limits<int64_t>::max());
    for (const auto& [chapterId, chapter] : self.childDict) {
        // A closed chapter is only skipped, because whether a later one is open is decided by that
        // chapter's own predecessor.
        if (!ChapterSystem::IsPreComplete(*chapter)) continue;
        const StageComponent* stages = ChapterSystem::GetStageComponent(*chapter);
        if (stages == nullptr) continue;
        for (const auto& [stageId, stage] : stages->childDict) {
            // Stages are walked in chain order, so the first closed one ends the search in this
            // chapter.
            if (!StageSystem::IsPreComplete(*stage)) break;
            // This has to come before the timer check: a stage that cannot be challenged again and
            // has no timer would otherwise pass for a ready one and make the result null.
            if (StageSystem::IsCannotChallengeAgain(*stage)) continue;
            if (!StageSystem::HasTimer(*stage)) return nullptr;
            const float rest = static_cast<float>(StageSystem::GetRestTime(*stage));
            // The strict comparison keeps the earlier stage on a tie. With rests of 90, 40 and 40,
            // the second stage is returned. Large values that round to the same float also tie:
            // 16777217 becomes 16777216.
            if (min > rest) {
                best = stage.get();
                min = rest;
            }
        }
    }
    return best;
}

bool ChapterComponentSystem::StartAction(ChapterComponent& self, int64_t duration) {
    if (!self.venueCardTimer) return false;
    // Read before time is added, because afterwards a card that was just started could not be told
    // from one that was already running.
    const bool wasRunning = HasVenueCard(self);
    const bool started =
        WrapRepeatedRestTimerSystem::AddRestTimeAndCheckStart(*self.venueCardTimer, TimerInvokeType::VenueCardTimer, duration, self);
    if (started) {
        // A fresh start ends the running stage cool-downs before the start event goes out;
        // lengthening a card does neither.
        FinishCoolDownTimer(self);
        PublishInDomain(self, VenueCardTimerStartEvent{});
    }
    // A running card lengthened by 30 gives started false and wasRunning true, so the result is
    // true without a second start event. A duration of 0 that starts nothing gives false.
    return started || (wasRunning && duration > 0);
}

void ChapterComponentSystem::FinishAction(ChapterComponent& self) {
    if (self.venueCardTimer) WrapRepeatedRestTimerSystem::Finish(*self.venueCardTimer);
    // The stop event is sent even when no card was running; ContinueCoolDownTimer uses that after
    // a load.
    PublishInDomain(self, VenueCardTimerStopEvent{});
}

bool ChapterComponentSystem::HasVenueCard(const ChapterComponent& self) {
    return self.venueCardTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.venueCardTimer);
}

void ChapterComponentSystem::FinishCoolDownTimer(ChapterComponent& self) {
    for (auto& [id, chapter] : self.childDict) ChapterSystem::FinishCoolDownTimer(*chapter);
}

void ChapterComponentSystem::ContinueCoolDownTimer(ChapterComponent& self) {
    for (auto& [id, chapter] : self.childDict) ChapterSystem::ContinueCoolDownTimer(*chapter);
    // Both a card that is not running and one that cannot be continued fall through to
    // FinishAction, so listeners hear the stop event in either case.
    if (HasVenueCard(self) &&
        WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.venueCardTimer, TimerInvokeType::VenueCardTimer, self))
        return;
    FinishAction(self);
}

void ChapterComponentSystem::ChapterComponentAwakeSystem::Awake(ChapterComponent& self) {
    // Set first because the walk below starts from it. A new tree therefore has the first chapter
    // of the chain selected.
    self.currentChapterId = T().TbStageConfig.FirstChapterId;
    ChainWalk::Walk(T().TbChapter, self.currentChapterId, [&](const DocChapter& row) {
        // The child's own Awake adds its StageComponent, so the levels below are started from here
        // too.
        auto* chapter = self.AddChild<Chapter>(row.Id);
        self.childDict.insert_or_assign(row.Id, Ref<Chapter>(*chapter));
    });
    self.AddComponent<WrapFeatureComponent>(T().TbRaceConfig.RaceFeatureId);
    self.venueCardTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void ChapterComponentSystem::ChapterComponentDeserializeSystem::Deserialize(ChapterComponent& self) {
    // The dictionaries are not saved, so they have to be filled again from the loaded children
    // before a lookup can find anything.
    ChapterTreeLoader::Rebuild(self);
}

void ChapterComponentSystem::ChapterComponentDestroySystem::Destroy(ChapterComponent& self) {
    self.childDict.clear();
    self.completedChildDict.clear();
    self.subStageDict.clear();
    self.venueCardTimer = {};
}

void ChapterComponentCoolDownTimer::Run(ChapterComponent* self) {
    // A tick may find its target gone or its timer reference empty, and both are checked before
    // the count-down is touched.
    if (self == nullptr || self->IsDisposed() || !self->venueCardTimer) return;
    // A true result from the count-down ends the card through FinishAction, so running out sends
    // the same stop event as ending it early.
    if (WrapRepeatedRestTimerSystem::Run(*self->venueCardTimer)) ChapterComponentSystem::FinishAction(*self);
}

void ChapterFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(sweep.clientScene);
    // The sweep can run while no scene is current or the scene has no chapters; the value is then
    // passed over.
    ChapterComponent* chapters = current == nullptr ? nullptr : current->GetComponent<ChapterComponent>();
    if (chapters != nullptr) ChapterComponentSystem::Activate(*chapters, value);
}

ChapterComponent* ChapterHelper::GetChapterComponent(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    return current == nullptr ? nullptr : current->GetComponent<ChapterComponent>();
}

} // namespace Quarvel
