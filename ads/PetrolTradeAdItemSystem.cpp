/*
 * Runs the petrol offer from claim to claim. A claim pays the player, uses up one of the day's
 * claims and hands the cool-down to a child timer, which calls back through
 * PetrolTradeAdItemStartTimer until that stops it. The midnight event refills the claims without
 * touching the cool-down. Amounts and limits are read from the table on each use, so besides its
 * row id the offer keeps only the claims left and the timer.
 */
#include "ads/PetrolTradeAdItem.h"

#include "ads/InGameStoreComponent.h"
#include "ads/PetrolTradeComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/ConfigIdComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

#include <algorithm>
#include <limits>

namespace Quarvel {

namespace {

// The table value is in seconds. It is widened before the multiplication because, for example,
// 3,000,000 seconds make 3,000,000,000 ms, more than an int32 holds.
int64_t CoolDownMs() { return static_cast<int64_t>(ItemHelper::LoadedTables().TbStoreConfig.PetrolAdSpawnDuration) * 1000; }

} // namespace

const DocPetrolAd& PetrolTradeAdItemSystem::DocData(const PetrolTradeAdItem& self) {
    const ConfigIdComponent* id = self.GetComponent<ConfigIdComponent>();
    return ItemHelper::LoadedTables().TbPetrolAd.Get(id != nullptr ? id->configId : 0);
}

int32_t PetrolTradeAdItemSystem::GetMaxTimes(const PetrolTradeAdItem& self) { return DocData(self).MaxTimes; }

// No flag is kept: with MaxTimes 3, having 3 left means first and 2 left does not, so a refill
// makes the next claim first again.
bool PetrolTradeAdItemSystem::IsFirst(const PetrolTradeAdItem& self) { return self.claimedRewardTimes == GetMaxTimes(self); }

int32_t PetrolTradeAdItemSystem::GetOriginRewardValue(const PetrolTradeAdItem& self) {
    return DocData(self).RewardSet.RewardList.at(0).Count;
}

int32_t PetrolTradeAdItemSystem::GetFirstTimeRewardValue(const PetrolTradeAdItem& self) {
    // Doubled in 64 bits so that the clamp sees the true product: 1,500,000,000 gives
    // 3,000,000,000 and is cut to 2,147,483,647.
    const int64_t doubled = static_cast<int64_t>(GetOriginRewardValue(self)) * 2;
    return static_cast<int32_t>(std::clamp<int64_t>(doubled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t PetrolTradeAdItemSystem::GetRewardValue(const PetrolTradeAdItem& self) {
    return IsFirst(self) ? GetFirstTimeRewardValue(self) : GetOriginRewardValue(self);
}

bool PetrolTradeAdItemSystem::ClaimReward(PetrolTradeAdItem& self) {
    if (!CanClaimReward(self)) return false;
    // Must be read before the count drops, since IsFirst compares that count with the maximum.
    // With MaxTimes 3 and a base of 10, the claim at 3 left pays 20 and the next, at 2 left, pays
    // 10.
    const int32_t amount = GetRewardValue(self);
    self.claimedRewardTimes -= 1;
    StartTimer(self);
    if (PetrolComponent* petrol = PetrolComponentSystem::GetMy(self)) PetrolComponentSystem::AddPetrol(*petrol, amount);
    PublishInDomain(self, PetrolTradeAdItemClaimRewardEvent{});
    return true;
}

bool PetrolTradeAdItemSystem::HasTimer(const PetrolTradeAdItem& self) {
    return self.actionTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.actionTimer);
}

int64_t PetrolTradeAdItemSystem::GetRestTime(const PetrolTradeAdItem& self) { return HasTimer(self) ? self.actionTimer->restTime : 0; }

bool PetrolTradeAdItemSystem::StartTimer(PetrolTradeAdItem& self) {
    if (!self.actionTimer) return false;
    // Lengthening a running cool-down ends here too, so listeners get one start event per
    // cool-down and not one per claim.
    if (!WrapRepeatedRestTimerSystem::AddRestTimeAndCheckStart(*self.actionTimer, TimerInvokeType::PetrolTradeAdItemTimer, CoolDownMs(), self))
        return false;
    PublishInDomain(self, StorePetrolAdActionStartEvent{Ref<PetrolTradeAdItem>(self)});
    return true;
}

void PetrolTradeAdItemSystem::StopTimer(PetrolTradeAdItem& self) {
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Stop(*self.actionTimer);
    PublishInDomain(self, StorePetrolAdActionStopEvent{Ref<PetrolTradeAdItem>(self)});
}

void PetrolTradeAdItemSystem::ResetRewardTimes(PetrolTradeAdItem& self) {
    // The count is set, not added to: 1 left with MaxTimes 3 becomes 3, so unused claims do not
    // carry over.
    self.claimedRewardTimes = DocData(self).MaxTimes;
    PublishInDomain(self, PetrolTradeAdItemDailyTimesRefreshEvent{});
}

void PetrolTradeAdItemSystem::ContinueActionTimer(PetrolTradeAdItem& self) {
    if (!self.actionTimer) return;
    if (WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.actionTimer, TimerInvokeType::PetrolTradeAdItemTimer, self))
        PublishInDomain(self, StorePetrolAdActionStartEvent{Ref<PetrolTradeAdItem>(self)});
}

void PetrolTradeAdItemSystem::PetrolTradeAdItemAwakeSystem::Awake(PetrolTradeAdItem& self, int32_t configId) {
    // Has to come first, because DocData finds its row through this component and would ask for
    // row 0 without it.
    self.AddComponent<ConfigIdComponent>(configId);
    self.claimedRewardTimes = DocData(self).MaxTimes;
    self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void PetrolTradeAdItemSystem::PetrolTradeAdItemDeserializeSystem::Deserialize(PetrolTradeAdItem& self) {
    // The member's copy of the timer was read into a scratch object; the child is the live one.
    self.actionTimer = {};
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) self.actionTimer = Ref<WrapRepeatedRestTimer>(*timer);
    // Needs the link set above; with an empty one it returns at once and the saved cool-down would
    // not go on.
    ContinueActionTimer(self);
}

void PetrolTradeAdItemStartTimer::Run(PetrolTradeAdItem* self) {
    if (self == nullptr || !self->actionTimer) return;
    // The result is kept so that the last tick also publishes its repeated event, ahead of the
    // stop event.
    const bool ended = WrapRepeatedRestTimerSystem::Run(*self->actionTimer);
    PublishInDomain(*self, StorePetrolAdActionRepeatedEvent{});
    if (ended) PetrolTradeAdItemSystem::StopTimer(*self);
}

PetrolTradeAdItem* PetrolTradeComponentSystem::Offer(const EntityScene* clientScene) {
    const auto* store = clientScene != nullptr ? clientScene->GetComponent<InGameStoreComponent>() : nullptr;
    const auto* trade = store != nullptr ? store->GetComponent<PetrolTradeComponent>() : nullptr;
    return trade != nullptr ? trade->GetComponent<PetrolTradeAdItem>() : nullptr;
}

KivTask<> DailyMidnightCycleEventPetrolTradeAdItemReset::Run(EntityScene&, DailyMidnightCycleEvent) {
    // The scene that published the event is ignored: the offer is looked up in the client scene.
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    if (PetrolTradeAdItem* offer = PetrolTradeComponentSystem::Offer(client)) PetrolTradeAdItemSystem::ResetRewardTimes(*offer);
    co_return;
}

} // namespace Quarvel
