/*
 * Runs the gems-for-advert offer: the count of claims left, the payment and the cool-down.
 * ClaimReward reads the amount from the offer's table row, lowers the count, starts or lengthens
 * the timer and pays into the current scene. Timer ticks arrive in GemTradeAdItemStartTimer::Run,
 * which calls StopTimer at the end; the start and stop events make the currency bar redraw its gem
 * part. The midnight event finds the offer through the client scene's store and refills its count.
 */
#include "ads/GemTradeAdItem.h"

#include "ads/GemTradeComponent.h"
#include "ads/InGameStoreComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/ConfigIdComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"
#include "ui/window/UICurrencyBar.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// The cast comes before the multiplication so that the product is formed in 64 bits: 3000000 times
// 1000 would not fit in int32_t.
int64_t CoolDownMs() { return static_cast<int64_t>(ItemHelper::LoadedTables().TbStoreConfig.GemAdSpawnDuration) * 1000; }

// Pays into the current scene, not the offer's own domain scene. Without one it throws, so the
// gems are not dropped silently.
void PayGems(const GemTradeAdItem& self, int32_t amount) {
    EntityScene* current = UnitHelper::GetCurrentScene(self);
    if (current == nullptr) throw std::runtime_error("GemTradeAdItem: no current scene to pay " + std::to_string(amount) + " gems into");
    NumericHelper::AddCurrency(*current, CurrencyInfo{CurrencyType::Gem, 0, amount});
}

} // namespace

// An offer without a ConfigIdComponent asks for row 0.
const DocGemAd& GemTradeAdItemSystem::DocData(const GemTradeAdItem& self) {
    const ConfigIdComponent* id = self.GetComponent<ConfigIdComponent>();
    return ItemHelper::LoadedTables().TbGemAd.Get(id != nullptr ? id->configId : 0);
}

// Only the first entry of the reward list counts; at(0) throws on an empty list.
int32_t GemTradeAdItemSystem::GetRewardValue(const GemTradeAdItem& self) { return DocData(self).RewardSet.RewardList.at(0).Count; }

bool GemTradeAdItemSystem::ClaimReward(GemTradeAdItem& self) {
    if (!CanClaimReward(self)) return false;
    // Read before anything changes, so a missing row or an empty reward list throws while the
    // claim is still unspent.
    const int32_t amount = GetRewardValue(self);
    self.claimedRewardTimes -= 1;
    // The result is ignored on purpose: false can simply mean that a running cool-down grew, and
    // the claim is paid either way.
    StartTimer(self);
    PayGems(self, amount);
    PublishInDomain(self, GemTradeAdItemClaimRewardEvent{});
    return true;
}

bool GemTradeAdItemSystem::HasTimer(const GemTradeAdItem& self) {
    return self.actionTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.actionTimer);
}

// HasTimer also covers a null actionTimer, so the dereference is reached only with a timer
// present.
int64_t GemTradeAdItemSystem::GetRestTime(const GemTradeAdItem& self) { return HasTimer(self) ? self.actionTimer->restTime : 0; }

// The start event goes out only for a real start. With a length of 60000 ms and 20000 ms left, a
// further claim makes it 80000 ms, returns false and publishes nothing.
bool GemTradeAdItemSystem::StartTimer(GemTradeAdItem& self) {
    if (!self.actionTimer) return false;
    if (!WrapRepeatedRestTimerSystem::AddRestTimeAndCheckStart(*self.actionTimer, TimerInvokeType::GemTradeAdItemTimer, CoolDownMs(), self))
        return false;
    PublishInDomain(self, StoreGemAdActionStartEvent{Ref<GemTradeAdItem>(self)});
    return true;
}

// Publishes the stop event even when there is no timer to stop.
void GemTradeAdItemSystem::StopTimer(GemTradeAdItem& self) {
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Stop(*self.actionTimer);
    PublishInDomain(self, StoreGemAdActionStopEvent{Ref<GemTradeAdItem>(self)});
}

// Sets the count rather than adding to it, so unused claims do not pile up: with MaxTimes 5 and 2
// left, the new count is 5.
void GemTradeAdItemSystem::ResetRewardTimes(GemTradeAdItem& self) {
    self.claimedRewardTimes = DocData(self).MaxTimes;
    PublishInDomain(self, GemTradeAdItemDailyTimesRefreshEvent{});
}

// If the timer has nothing to resume, no event is published at all.
void GemTradeAdItemSystem::ContinueActionTimer(GemTradeAdItem& self) {
    if (!self.actionTimer) return;
    if (WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.actionTimer, TimerInvokeType::GemTradeAdItemTimer, self))
        PublishInDomain(self, StoreGemAdActionStartEvent{Ref<GemTradeAdItem>(self)});
}

void GemTradeAdItemSystem::GemTradeAdItemAwakeSystem::Awake(GemTradeAdItem& self, int32_t configId) {
    // Must come first, since DocData on the next line finds the row through this component.
    self.AddComponent<ConfigIdComponent>(configId);
    self.claimedRewardTimes = DocData(self).MaxTimes;
    self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void GemTradeAdItemSystem::GemTradeAdItemDeserializeSystem::Deserialize(GemTradeAdItem& self) {
    // The member's copy of the timer was read into a scratch object; the child is the live one.
    self.actionTimer = {};
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) self.actionTimer = Ref<WrapRepeatedRestTimer>(*timer);
    // Has to follow the search above: with actionTimer still empty the call would return at once
    // and the saved cool-down would not go on.
    ContinueActionTimer(self);
}

void GemTradeAdItemStartTimer::Run(GemTradeAdItem* self) {
    if (self == nullptr || !self->actionTimer) return;
    const bool ended = WrapRepeatedRestTimerSystem::Run(*self->actionTimer);
    // Goes out on each tick, the last one included, and before the stop event. Its Ref is empty,
    // so listeners must not read the offer from it.
    PublishInDomain(*self, StoreGemAdActionRepeatedEvent{});
    if (ended) GemTradeAdItemSystem::StopTimer(*self);
}

// Walks from scene to store to trade container to offer, and stops with null at the first missing
// link. A null scene is accepted too.
GemTradeAdItem* GemTradeComponentSystem::Offer(const EntityScene* clientScene) {
    const auto* store = clientScene != nullptr ? clientScene->GetComponent<InGameStoreComponent>() : nullptr;
    const auto* trade = store != nullptr ? store->GetComponent<GemTradeComponent>() : nullptr;
    return trade != nullptr ? trade->GetComponent<GemTradeAdItem>() : nullptr;
}

KivTask<> StoreGemAdActionStartEventUICurrencyBarRefresh::Run(EntityScene& scene, StoreGemAdActionStartEvent) {
    // The bar may not exist when the cool-down changes; then there is nothing to redraw.
    if (UICurrencyBar* bar = UICurrencyBarSystem::Find(scene)) UICurrencyBarSystem::RefreshGem(*bar);
    co_return;
}

KivTask<> StoreGemAdActionStopEventUICurrencyBarRefresh::Run(EntityScene& scene, StoreGemAdActionStopEvent) {
    if (UICurrencyBar* bar = UICurrencyBarSystem::Find(scene)) UICurrencyBarSystem::RefreshGem(*bar);
    co_return;
}

KivTask<> DailyMidnightCycleEventGemTradeAdItemReset::Run(EntityScene&, DailyMidnightCycleEvent) {
    // The offer is looked up from the client scene, not from the scene the event came in on. Offer
    // accepts null, so the result needs no test here.
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    if (GemTradeAdItem* offer = GemTradeComponentSystem::Offer(client)) GemTradeAdItemSystem::ResetRewardTimes(*offer);
    co_return;
}

} // namespace Quarvel
