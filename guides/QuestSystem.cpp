/*
 * Holds the rules of a single quest: starting, counting and claiming. Start sets the opening
 * progress, AddProgress and SetProgress raise it up to the target and publish the change, and
 * Finish pays a full quest once. The target is worked out from the quest's table row on each call,
 * so it is not stored. GameTime quests are fed by their own loop, which lives as long as the quest
 * needs it.
 */
#include "guides/Quest.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/WeakRef.h"
#include "guides/QuestEvents.h"
#include "guides/QuestHelper.h"
#include "merge/MergeHelper.h"
#include "tables/Tables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quarvel {

namespace {

void PublishProgress(const Quest& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, QuestAddProgressEvent{});
}

bool IsMergeType(QuestType type) {
    return type == QuestType::MergeBody || type == QuestType::MergeEngine || type == QuestType::MergeWheel;
}

// Callers test IsMergeType first; any type that is not engine or wheel maps to Frame here.
EquipmentType EquipmentOf(QuestType type) {
    if (type == QuestType::MergeEngine) return EquipmentType::Engine;
    if (type == QuestType::MergeWheel) return EquipmentType::Wheels;
    return EquipmentType::Frame;
}

} // namespace

const DocQuest* Quest::DocData() const { return ItemHelper::LoadedTables().TbQuest.GetOrDefault(configId); }

void QuestSystem::QuestAwakeSystem::Awake(Quest& self, int32_t configId) {
    self.configId = configId;
    self.isStart = false;
    self.isFinish = false;
    self.progress = 0;
    self.startGameTimer = false;
}

double QuestSystem::GetCount(const Quest& self) {
    const DocQuest* row = self.DocData();
    // Count 5 with Param 3 gives 5000. A missing row gives 0, which IsMax treats as reached.
    return row == nullptr ? 0.0 : static_cast<double>(row->Count) * std::pow(10.0, row->Param);
}

float QuestSystem::GetProgressPercentage(const Quest& self) {
    const double target = GetCount(self);
    // A target of 0 is reached from the start rather than a division by zero.
    if (!(target > 0)) return 1.0f;
    // Progress 30 of 120 gives 0.25; the cap keeps the result at 1 if the table's target has
    // dropped below the saved progress.
    return static_cast<float>(std::min(1.0, self.progress / target));
}

bool QuestSystem::CanStart(const Quest& self) { return !self.isStart && !(self.isFinish && IsMax(self)); }

void QuestSystem::Start(Quest& self) {
    const DocQuest* row = self.DocData();
    if (row == nullptr) return;
    if (!CanStart(self)) {
        // After a load the saved quest has started already; its clock must run again.
        if (row->Type == QuestType::GameTime && !self.startGameTimer) StartGameTime(WeakRef<Quest>(self)).Coroutine();
        return;
    }
    // The flag must be set before any progress call, since CanAddProgress refuses a quest that has
    // not started.
    self.isStart = true;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (IsMergeType(row->Type)) {
        // Merge quests open with the best level already reached, so earlier parts count.
        self.progress = scene == nullptr ? 0 : MergeHelper::GetMaxItemLevel(*scene, EquipmentOf(row->Type));
    } else if (row->Type == QuestType::FinishGuild) {
        self.progress = QuestHelper::IsDialogGuideFinished(self) ? 1 : 0;
    }
    // A level 7 part against a target of 5 opens at 5, and the quest can be claimed at once.
    self.progress = std::min(self.progress, GetCount(self));
    if (row->Type == QuestType::GameTime) StartGameTime(WeakRef<Quest>(self)).Coroutine();
}

KivTask<> QuestSystem::StartGameTime(WeakRef<Quest> self) {
    Quest* quest = self.Get();
    // The flag keeps a second loop from starting, which would count each second twice.
    if (quest == nullptr || quest->startGameTimer) co_return;
    quest->startGameTimer = true;
    for (;;) {
        // The quest may be disposed during the wait, so the weak reference is resolved again after
        // it and no old pointer is used.
        quest = self.Get();
        if (quest == nullptr || IsMax(*quest) || quest->isFinish) co_return;
        TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
        if (timeScale == nullptr || !timeScale->UnscaleTimerComponent) co_return;
        KivTask<> second = ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent, 1000);
        co_await std::move(second);
        quest = self.Get();
        if (quest == nullptr) co_return;
        // The target is tested at the top of the loop: a quest for 60 starting at 0 ends after 60
        // waits of 1000 ms.
        AddProgress(*quest, QuestType::GameTime, 1);
    }
}

bool QuestSystem::CanAddProgress(const Quest& self, QuestType type) {
    const DocQuest* row = self.DocData();
    return row != nullptr && self.isStart && !self.isFinish && !IsMax(self) && row->Type == type;
}

bool QuestSystem::AddProgress(Quest& self, QuestType type, double value) {
    if (!CanAddProgress(self, type)) return false;
    // Progress 8 plus 5 against a target of 10 stops at 10.
    self.progress = std::min(self.progress + value, GetCount(self));
    PublishProgress(self);
    return true;
}

bool QuestSystem::SetProgress(Quest& self, QuestType type, double value) {
    if (!CanAddProgress(self, type)) return false;
    // A lower value leaves the progress alone but still publishes the event and returns true.
    self.progress = std::min(std::max(self.progress, value), GetCount(self));
    PublishProgress(self);
    return true;
}

void QuestSystem::MaxProgress(Quest& self) {
    // Skips the type and start checks of the other progress calls, so a quest that has not started
    // still cannot be claimed afterwards.
    self.progress = GetCount(self);
    PublishProgress(self);
}

bool QuestSystem::CanFinish(const Quest& self) { return self.isStart && !self.isFinish && IsMax(self); }

bool QuestSystem::Finish(Quest& self) {
    if (!CanFinish(self)) return false;
    const DocQuest* row = self.DocData();
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // A quest without a row has target 0 and can pass CanFinish, so the row is tested before its
    // reward is read.
    if (row == nullptr || scene == nullptr) return false;
    // Payment comes before the mark; in the other order a failed payment would leave the quest
    // claimed with nothing paid.
    if (!RewardHelper::GetReward(*scene, row->Reward, 1)) {
        LogPrinter::Error("quest " + std::to_string(self.configId) + ": its reward could not be paid; it stays claimable");
        return false;
    }
    self.isFinish = true;
    return true;
}

} // namespace Quarvel
