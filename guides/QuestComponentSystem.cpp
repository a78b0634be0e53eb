/*
 * Keeps the player's quest chain and decides which quest is current. childDict holds the quests by
 * id, availableList the unclaimed ones in id order, and populateList at most the first of those.
 * Awake and Deserialize rebuild these from the table and the save, Activate lifts the lock, and
 * FinishQuest removes a claimed quest and starts the next. The lists must be rebuilt in that
 * order, since each is derived from the one before.
 */
#include "guides/QuestComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "cars/SavedChildren.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "guides/QuestEvents.h"
#include "tables/Tables.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Quarvel {

namespace {

// Quests for the chain's rows that have none yet; a loop in the links ends the walk (logged).
void AddMissingQuests(QuestComponent& self) {
    const Tables& tables = ItemHelper::LoadedTables();
    ChainWalk::Walk(tables.TbQuest, tables.TbQuestConfig.FirstQuest, [&self](const DocQuest& row) {
        // Quests already in childDict keep their progress; only rows without one get a fresh
        // child.
        if (self.childDict.contains(row.Id)) return;
        auto* quest = self.AddChild<Quest>(row.Id);
        self.childDict.insert_or_assign(row.Id, Ref<Quest>(*quest));
    });
}

void ListUnclaimed(QuestComponent& self) {
    self.availableList.clear();
    for (const auto& [id, quest] : self.childDict)
        if (!quest->isFinish) self.availableList.push_back(quest);
    // Sorting matters because the first entry becomes the current quest.
    QuestComponentSystem::SortList(self.availableList);
}

} // namespace

bool QuestComponentSystem::Activate(QuestComponent& self) {
    if (self.isUnlock) return false;
    // The flag is set before QuestListStart, which returns at once while the quests are locked.
    // Listeners of the event below therefore find the first quest already started.
    self.isUnlock = true;
    QuestListStart(self);
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, QuestAvailableEvent{Ref<QuestComponent>(self)});
    return true;
}

void QuestComponentSystem::QuestListStart(QuestComponent& self) {
    if (!self.isUnlock) return;
    UpdatePopulateListById(self);
    // Called again for a quest that has started, Start keeps its progress and at most resumes its
    // game-time loop.
    if (!self.populateList.empty()) QuestSystem::Start(*self.populateList.front());
}

// With quests 3 and 5 unclaimed, 3 becomes current; once 3 is claimed, 5 follows. With none left
// the list stays empty.
void QuestComponentSystem::UpdatePopulateListById(QuestComponent& self) {
    self.populateList.clear();
    for (const Ref<Quest>& quest : self.availableList)
        if (!quest->isFinish) {
            self.populateList.push_back(quest);
            break;
        }
}

void QuestComponentSystem::SortList(std::vector<Ref<Quest>>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Ref<Quest>& a, const Ref<Quest>& b) { return a->configId < b->configId; });
}

Quest* QuestComponentSystem::Get(const QuestComponent& self, int32_t configId) {
    const Ref<Quest>* quest = self.childDict.Find(configId);
    return quest != nullptr ? quest->get() : nullptr;
}

KivTask<> QuestComponentSystem::FinishQuest(Ref<QuestComponent> self, int32_t configId) {
    Quest* quest = self ? Get(*self, configId) : nullptr;
    // Finish refuses a quest that is not started, not full or already claimed, so a repeated claim
    // stops here and pays nothing more.
    if (quest == nullptr || !QuestSystem::Finish(*quest)) co_return;
    Ref<Quest> claimed(*quest);
    auto& list = self->availableList;
    list.erase(std::remove(list.begin(), list.end(), claimed), list.end());
    // The next quest starts before the claim is announced, so handlers of the event already see it
    // as current.
    QuestListStart(*self);
    EntityScene* scene = EntitySceneHelper::DomainScene(*self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene == nullptr || events == nullptr) co_return;
    // The task is taken first: g++ 12 loses track of a temporary built inside a co_await.
    KivTask<> announced = events->PublishAsync(*scene, QuestFinishEvent{claimed});
    co_await std::move(announced);
}

void QuestComponentSystem::OnDialogGuideFinished(QuestComponent& self) {
    if (!self.isUnlock || self.populateList.empty()) return;
    // A current quest of another type ignores this call, because SetProgress checks the type.
    QuestSystem::SetProgress(*self.populateList.front(), QuestType::FinishGuild, 1);
}

void QuestComponentSystem::QuestComponentAwakeSystem::Awake(QuestComponent& self) {
    self.curQuestId = 0;
    self.isUnlock = false;
    self.childDict.clear();
    AddMissingQuests(self);
    self.gameTimer = Ref<WrapRepeatedRestTimer>(*self.AddComponent<WrapRepeatedRestTimer>());
    ListUnclaimed(self);
    // isUnlock was just cleared, so this starts nothing yet; Activate does it later.
    QuestListStart(self);
}

void QuestComponentSystem::QuestComponentDeserializeSystem::Deserialize(QuestComponent& self) {
    auto saved = SavedChildren::ByConfigId<Quest>(self, "QuestComponent", "quest");
    self.childDict.clear();
    // Saved quests must enter childDict before AddMissingQuests runs, or it would create a second
    // quest for the same row.
    for (auto& [id, quest] : saved) {
        if (quest->DocData() == nullptr) {
            LogPrinter::Warning("QuestComponent: the saved quest " + std::to_string(id) +
                                " has no row in TbQuest any more; it is dropped");
            // Disposing the quest removes the child itself; leaving it out of childDict alone
            // would keep it under the component.
            quest->Dispose();
            continue;
        }
        self.childDict.insert_or_assign(id, quest);
    }
    // Rows added to the chain since the save get their quests, not started.
    AddMissingQuests(self);
    auto* timer = self.GetComponent<WrapRepeatedRestTimer>();
    // The timer saved with the component is reused, and one is added only when the save holds
    // none.
    if (timer == nullptr) timer = self.AddComponent<WrapRepeatedRestTimer>();
    self.gameTimer = Ref<WrapRepeatedRestTimer>(*timer);
    ListUnclaimed(self);
    // For an unlocked save this picks the current quest again and restarts the clock of a GameTime
    // quest, whose running flag is not saved.
    QuestListStart(self);
}

void QuestComponentSystem::QuestComponentDestroySystem::Destroy(QuestComponent& self) {
    self.availableList.clear();
    self.populateList.clear();
    self.childDict.clear();
    self.gameTimer = nullptr;
}

} // namespace Quarvel
