/*
 * Applies two kinds of interstitial advert removal, one for a configured span and one for good,
 * and hands out the rewards of the matching table row. The lookups go from the client scene
 * through the in-game store to the removal component and its two parts. A timed removal runs on a
 * child count-down whose tick switches interstitials back on at the end. A permanent removal
 * publishes an event, and the handler at the bottom answers it by stopping the timed count-down.
 */
#include "ads/RemoveAdComponent.h"

#include "ads/AdComponent.h"
#include "ads/InGameStoreComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/rewards/RewardHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "core/TimeInfo.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"

#include <algorithm>
#include <string>

namespace Quarvel {

namespace {

// Logs the missing row here, so callers only test for null. The field argument tells the reader of
// the log which config entry holds the bad id.
const DocRemoveAd* RemovalRow(int32_t id, const char* field) {
    const DocRemoveAd* row = ItemHelper::LoadedTables().TbRemoveAd.GetOrDefault(id);
    if (row == nullptr)
        LogPrinter::Error("Ad removal: TbRemoveAd has no row " + std::to_string(id) + " (TbStoreConfig." + field +
                          "); nothing applied");
    return row;
}

// Rewards go to the entity's domain scene; an entity outside a scene gets none, and the caller is
// not told.
void GrantRewards(const Entity& self, const DocRemoveAd& row) {
    if (EntityScene* scene = EntitySceneHelper::DomainScene(self)) RewardHelper::GetRewards(*scene, row.RewardSet.RewardList, 1.0f);
}

} // namespace

// Null at any link of the chain gives null, so ForDays and Permanently can pass on a scene that
// may be null.
RemoveAdComponent* RemoveAdComponentSystem::Of(const EntityScene* clientScene) {
    const auto* store = clientScene != nullptr ? clientScene->GetComponent<InGameStoreComponent>() : nullptr;
    return store != nullptr ? store->GetComponent<RemoveAdComponent>() : nullptr;
}

RemoveAllAdsForDaysComponent* RemoveAdComponentSystem::ForDays(const EntityScene* clientScene) {
    RemoveAdComponent* removal = Of(clientScene);
    return removal != nullptr ? removal->GetComponent<RemoveAllAdsForDaysComponent>() : nullptr;
}

RemoveAllAdsPermanentlyComponent* RemoveAdComponentSystem::Permanently(const EntityScene* clientScene) {
    RemoveAdComponent* removal = Of(clientScene);
    return removal != nullptr ? removal->GetComponent<RemoveAllAdsPermanentlyComponent>() : nullptr;
}

void RemoveAdComponentSystem::RemoveAdComponentAwakeSystem::Awake(RemoveAdComponent& self) {
    self.AddComponent<RemoveAllAdsPermanentlyComponent>();
    self.AddComponent<RemoveAllAdsForDaysComponent>();
}

// A save without the timed part gets a fresh one here, so ForDays finds it after a load as it does
// after Awake.
void RemoveAdComponentSystem::RemoveAdComponentDeserializeSystem::Deserialize(RemoveAdComponent& self) {
    if (self.GetComponent<RemoveAllAdsForDaysComponent>() == nullptr) self.AddComponent<RemoveAllAdsForDaysComponent>();
}

// ---- removal for days

const DocRemoveAd* RemoveAllAdsForDaysComponentSystem::DocData(const RemoveAllAdsForDaysComponent&) {
    return RemovalRow(ItemHelper::LoadedTables().TbStoreConfig.RemoveAllAdsForDaysId, "RemoveAllAdsForDaysId");
}

bool RemoveAllAdsForDaysComponentSystem::HasTimer(const RemoveAllAdsForDaysComponent& self) {
    return self.actionTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.actionTimer);
}

int64_t RemoveAllAdsForDaysComponentSystem::GetActionDuration(const RemoveAllAdsForDaysComponent&) {
    return ItemHelper::LoadedTables().TbStoreConfig.RemoveAdForDaysDuration * 1000;
}

// The row is checked first, so a missing one changes nothing. A second purchase during a running
// removal adds its span to the time left: with 2 days left and a 7-day span, 9 remain.
// Interstitials are removed only on a fresh start, since a running count-down means that was
// already done. Rewards and the event follow in both cases.
bool RemoveAllAdsForDaysComponentSystem::ApplyRemoval(RemoveAllAdsForDaysComponent& self) {
    const DocRemoveAd* row = DocData(self);
    if (row == nullptr) return false;
    if (HasTimer(self)) {
        WrapRepeatedRestTimerSystem::AddRestTime(*self.actionTimer, GetActionDuration(self));
    } else {
        StartAction(self);
        if (AdComponent::Instance != nullptr) AdComponentSystem::RemoveInterstitialAd(*AdComponent::Instance);
    }
    GrantRewards(self, *row);
    PublishInDomain(self, RemoveAllAdsForDaysAppliedEvent{});
    return true;
}

bool RemoveAllAdsForDaysComponentSystem::StartAction(RemoveAllAdsForDaysComponent& self) {
    return self.actionTimer &&
           WrapRepeatedRestTimerSystem::Start(*self.actionTimer, TimerInvokeType::RemoveAllAdsForDaysAction, GetActionDuration(self), self);
}

// Hooks a loaded count-down up to its tick again without giving it a new duration, unlike
// StartAction.
void RemoveAllAdsForDaysComponentSystem::ContinueAction(RemoveAllAdsForDaysComponent& self) {
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Continue(*self.actionTimer, TimerInvokeType::RemoveAllAdsForDaysAction);
}

// Ends the count-down without touching the adverts; use FinishAction when interstitials should
// come back.
void RemoveAllAdsForDaysComponentSystem::StopAction(RemoveAllAdsForDaysComponent& self) {
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Stop(*self.actionTimer);
}

// Interstitials are enabled even when no timer is running, so this must not be called while a
// removal should still hold.
void RemoveAllAdsForDaysComponentSystem::FinishAction(RemoveAllAdsForDaysComponent& self) {
    if (HasTimer(self)) WrapRepeatedRestTimerSystem::Finish(*self.actionTimer);
    if (AdComponent::Instance != nullptr) AdComponentSystem::EnableInterstitialAd(*AdComponent::Instance);
}

void RemoveAllAdsForDaysComponentSystem::RemoveAllAdsForDaysComponentAwakeSystem::Awake(RemoveAllAdsForDaysComponent& self) {
    self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void RemoveAllAdsForDaysComponentSystem::RemoveAllAdsForDaysComponentDeserializeSystem::Deserialize(RemoveAllAdsForDaysComponent& self) {
    // The member's copy of the count-down was read into a scratch object; the child is the live one.
    self.actionTimer = {};
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) self.actionTimer = Ref<WrapRepeatedRestTimer>(*timer);
    // A save without the child gets a new timer, so the dereference below is valid.
    if (!self.actionTimer) self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
    WrapRepeatedRestTimer& timer = *self.actionTimer;
    // A removal that ran out while the game was closed ends here, before anything can resume it.
    if (WrapRepeatedRestTimerSystem::IsExpired(timer)) return FinishAction(self);
    // A running one may not outlast its wall-clock end, so a clock set back cannot lengthen it.
    if (timer.hasTimer) timer.restTime = std::min(timer.restTime, timer.finishTime - TimeHelper::ClientFrameTime());
    ContinueAction(self);
}

void RemoveAllAdsForDaysActionTimer::Run(RemoveAllAdsForDaysComponent* self) {
    if (self == nullptr || !self->actionTimer) return;
    // Run advances the count-down and returns true on the tick that ends it, which is when the
    // adverts return.
    if (WrapRepeatedRestTimerSystem::Run(*self->actionTimer)) RemoveAllAdsForDaysComponentSystem::FinishAction(*self);
}

// ---- permanent removal

const DocRemoveAd* RemoveAllAdsPermanentlyComponentSystem::DocData(const RemoveAllAdsPermanentlyComponent&) {
    return RemovalRow(ItemHelper::LoadedTables().TbStoreConfig.RemoveAllAdsPermanentlyId, "RemoveAllAdsPermanentlyId");
}

// Works once: hasApplied is set before the rewards and the event, so a repeated call, even from an
// event handler, returns false and grants nothing twice. A missing row leaves the flag unset, so a
// later call can still succeed.
bool RemoveAllAdsPermanentlyComponentSystem::ApplyRemoval(RemoveAllAdsPermanentlyComponent& self) {
    if (self.hasApplied || DocData(self) == nullptr) return false;
    self.hasApplied = true;
    ClaimRewardOne(self);
    if (AdComponent::Instance != nullptr) AdComponentSystem::RemoveInterstitialAdPermanently(*AdComponent::Instance);
    PublishInDomain(self, RemoveAllAdsPermanentlyAppliedEvent{});
    return true;
}

void RemoveAllAdsPermanentlyComponentSystem::ClaimRewardOne(RemoveAllAdsPermanentlyComponent& self) {
    if (const DocRemoveAd* row = DocData(self)) GrantRewards(self, *row);
}

KivTask<> RemoveAllAdsPermanentlyAppliedEventRemoveAdForDaysStopAction::Run(EntityScene&, RemoveAllAdsPermanentlyAppliedEvent) {
    // Stops the timer rather than finishing it: FinishAction would enable interstitials again,
    // right after they were removed for good.
    if (RemoveAllAdsForDaysComponent* days = RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1)))
        RemoveAllAdsForDaysComponentSystem::StopAction(*days);
    co_return;
}

} // namespace Quarvel
