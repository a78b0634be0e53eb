/*
 * Turns game events into progress for the player's current quest. Each handler names a quest type
 * and an amount and hands them to QuestHelper, and a quest of another type ignores the call, so
 * handlers need not know which quest is current. The last handler works differently: it watches
 * the dialog guide and reports its end to the quest component.
 */
#include "guides/QuestProgressHandlers.h"

#include "cars/EquipmentComponent.h"
#include "core/TypeRegistry.h"
#include "guides/QuestComponent.h"
#include "guides/QuestHelper.h"
#include "merge/MergeGrid.h"
#include "world/IdleTapComponent.h"
#include "world/WorldFeatureGates.h"

namespace Quarvel {

namespace {

// An empty grid reference gives null, which MergeAddProgress accepts and ignores.
const Item* ItemIn(const Ref<MergeGrid>& grid) { return grid ? GridSystem::HeldItem(*grid) : nullptr; }

} // namespace

KivTask<> DrawItemEventAddProgress::Run(EntityScene& scene, DrawItemEvent a) {
    // A draw can serve a forging quest or a merge quest. The current quest has one type, so at
    // most one of these two calls can move it.
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::ForgingItem, 1);
    QuestHelper::MergeAddProgress(scene, a.data.get());
    co_return;
}

KivTask<> MergeItemEventAddProgress::Run(EntityScene& scene, MergeItemEvent a) {
    // The part is read from the grid when the handler runs, so its level is that of the item lying
    // in grid1 at that moment.
    QuestHelper::MergeAddProgress(scene, ItemIn(a.grid1));
    co_return;
}

KivTask<> MergeGridItemUpgradeEventAddProgress::Run(EntityScene& scene, MergeGridItemUpgradeEvent a) {
    QuestHelper::MergeAddProgress(scene, ItemIn(a.grid1));
    co_return;
}

KivTask<> SlotMergeItemEventAddProgress::Run(EntityScene& scene, EquipmentSlotMergeEvent a) {
    // A slot merge carries a slot instead of a grid; a missing slot counts as no item.
    QuestHelper::MergeAddProgress(scene, a.equipSlot ? a.equipSlot->GetItem() : nullptr);
    co_return;
}

KivTask<> MergeGridRecycleItemEventAddProgress::Run(EntityScene& scene, MergeGridRecycleItemEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::SellItem, 1);
    co_return;
}

KivTask<> IdleInComeLevelUpEventAddProgress::Run(EntityScene& scene, IdleInComeLevelUpEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::UpgradeIncome, 1);
    co_return;
}

KivTask<> IdleAddIncomeEventAddProgress::Run(EntityScene& scene, IdleAddIncomeEvent a) {
    // Income adds the event's amount, not 1 per event, so a quest for 5000 is filled by two events
    // of 2500.
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::Income, a.income);
    const IdleTapComponent* tap = WorldFeatureGates::TapOfPlayer(scene);
    // The event's time counts as speed-up time only while the player's tap component exists and
    // has not finished.
    if (tap != nullptr && !tap->hasTapFinish) QuestHelper::CurrentQuestAddProgress(scene, QuestType::SpeedUpTime, a.time);
    co_return;
}

KivTask<> WinStageEventAddProgress::Run(EntityScene& scene, WinStageEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::Race, 1);
    co_return;
}

KivTask<> LoseStageEventAddProgress::Run(EntityScene& scene, LoseStageEvent) {
    // A lost race counts the same as a won one, and so do both city escape results below.
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::Race, 1);
    co_return;
}

KivTask<> WinCityEscapeEventAddProgress::Run(EntityScene& scene, WinCityEscapeEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::Race, 1);
    co_return;
}

KivTask<> LoseCityEscapeEventAddProgress::Run(EntityScene& scene, LoseCityEscapeEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::Race, 1);
    co_return;
}

KivTask<> GuideExecuteEventFinishGuild::Run(EntityScene& scene, GuideExecuteEvent a) {
    // The guide publishes this event for ordinary lines too, so those are filtered out and just
    // the end goes on.
    if (!a.data || !GuideComponentSystem::IsFinish(*a.data)) co_return;
    if (QuestComponent* quests = QuestHelper::GetComponent(scene)) QuestComponentSystem::OnDialogGuideFinished(*quests);
}

void RegisterQuestProgressHandlers(TypeRegistry& r) {
    // A handler takes part through its entry here; a new one declared in the header needs its own
    // line as well.
    r.Event<DrawItemEventAddProgress>();
    r.Event<MergeItemEventAddProgress>();
    r.Event<MergeGridItemUpgradeEventAddProgress>();
    r.Event<SlotMergeItemEventAddProgress>();
    r.Event<MergeGridRecycleItemEventAddProgress>();
    r.Event<IdleInComeLevelUpEventAddProgress>();
    r.Event<IdleAddIncomeEventAddProgress>();
    r.Event<WinStageEventAddProgress>();
    r.Event<LoseStageEventAddProgress>();
    r.Event<WinCityEscapeEventAddProgress>();
    r.Event<LoseCityEscapeEventAddProgress>();
    r.Event<GuideExecuteEventFinishGuild>();
}

} // namespace Quarvel
