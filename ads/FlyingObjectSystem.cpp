/*
 * Handles a single flying gift: what it is worth, how a claim is paid and how its timed action
 * ends. Kind and amounts come from the table row behind configId; ClaimReward pays the plain
 * value, while ClaimAdReward pays the reward value or, for the parts chest, a merge part. The
 * action timer is a child entity whose ticks arrive in FlyingObjectAdStartTimer::Run, and
 * FinishAction closes the action when the timer reports its end. After a load ContinueActionTimer
 * either resumes the action or finishes it and lets the owner start its spawn wait.
 */
#include "ads/FlyingObjectComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/TimerInvokeType.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelComponent.h"
#include "tables/Tables.h"

#include <cmath>
#include <limits>
#include <string>

namespace Quarvel {

namespace {

bool IsMoneyKind(EFlyingObjectType type) {
    return type == EFlyingObjectType::NormalChest || type == EFlyingObjectType::NormalChestAd || type == EFlyingObjectType::HigherChest;
}

// Turns an amount into whole gems: 12.9 gives 12, and 3e9 gives 2147483647.
int32_t Truncated(double amount) {
    // Written as a negated test so that NaN also gives 0, along with zero and negative amounts.
    if (!(amount > 0)) return 0;
    // The cap must come before the cast, because converting a double beyond the int32_t range is
    // undefined behaviour.
    if (amount >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(amount));
}

// For money kinds the factor is a number of seconds of income: at 50 per second a factor of 120 is
// worth 6000. For gem and parts chests the factor is the value itself. A money gift without a
// scene is worth 0.
double ValueOf(const FlyingObject& self, double factor) {
    const EFlyingObjectType type = FlyingObjectSystem::Type(self);
    if (IsMoneyKind(type)) {
        EntityScene* scene = EntitySceneHelper::DomainScene(self);
        return scene == nullptr ? 0.0 : NumericHelper::GetPerSecondIncome(*scene) * factor;
    }
    if (type == EFlyingObjectType::GemChest || type == EFlyingObjectType::PartsChest) return factor;
    return 0.0;
}

} // namespace

EFlyingObjectType FlyingObjectSystem::Type(const FlyingObject& self) { return self.DocData().Type; }

// Tests a number range rather than a list, so a new kind has to be numbered between NormalChest
// and PartsChest or Adopt will refuse its gifts.
bool FlyingObjectSystem::IsKnownKind(EFlyingObjectType type) {
    const int32_t kind = static_cast<int32_t>(type);
    return kind >= static_cast<int32_t>(EFlyingObjectType::NormalChest) && kind <= static_cast<int32_t>(EFlyingObjectType::PartsChest);
}

double FlyingObjectSystem::GetValue(const FlyingObject& self) { return ValueOf(self, self.DocData().Value); }

double FlyingObjectSystem::GetRewardValue(const FlyingObject& self) { return ValueOf(self, self.DocData().RewardValue); }

// Money is added as a double, gems as a capped whole number. A parts chest matches neither test
// and adds no currency, which is why ClaimAdReward branches off before calling this.
void FlyingObjectSystem::Pay(FlyingObject& self, double amount) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr) {
        LogPrinter::Error("flying gift " + std::to_string(self.configId) + ": no scene to pay into");
        return;
    }
    const EFlyingObjectType type = Type(self);
    if (IsMoneyKind(type)) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, amount, 0});
    if (type == EFlyingObjectType::GemChest) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, Truncated(amount)});
}

void FlyingObjectSystem::ClaimReward(FlyingObject& self) { Pay(self, GetValue(self)); }

// The Ref is taken by value, so the coroutine holds its own handle instead of a reference that
// could dangle once it suspends.
KivTask<> FlyingObjectSystem::ClaimAdReward(Ref<FlyingObject> self) {
    if (Type(*self) != EFlyingObjectType::PartsChest) {
        Pay(*self, GetRewardValue(*self));
        co_return;
    }
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "FlyingObjectSystem.ClaimAdReward"));
    auto [found, grid] = MergeHelper::GetEmptyGrid(*scene);
    if (!found) {
        StashUpgradedPart(*scene);
        co_return;
    }
    Ref<MergeGrid> cell(*grid);
    KivTask<bool> draw = MergeHelper::DrawItem(cell);
    const bool drawn = co_await std::move(draw);
    // The cell may have been disposed while the draw was awaited, so it is tested again before the
    // upgrade.
    if (drawn && !cell->IsDisposed()) MergeHelper::DoUpgrade(*cell);
}

// The way out for a full board: draws a random unlocked part, upgrades it if it can be merged and
// queues it in the stash.
void FlyingObjectSystem::StashUpgradedPart(EntityScene& scene) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    auto* level = board == nullptr ? nullptr : board->GetComponent<MergeLevelComponent>();
    const int32_t itemId = level == nullptr ? 0 : MergeHelper::GetRandomUnlockItemId(*level);
    Item* drawn = itemId == 0 ? nullptr : ItemFactory::CreateItem(scene, itemId);
    // A missing board or level gives itemId 0 and so ends here too; past this point board is known
    // to be non-null.
    if (drawn == nullptr) {
        LogPrinter::Error("flying gift: no part could be drawn for the parts chest; nothing paid");
        return;
    }
    Ref<Item> part(*drawn);
    // Merging the part with itself stands in for a second equal part. If no merge is possible, the
    // drawn part is kept as it is.
    auto [merged, upgraded] = MergeHelper::Merge(*part, *part);
    Ref<Item> kept = merged ? upgraded : part;
    // After a merge the upgraded item takes the part's place, so the source is disposed and only
    // kept goes on to the stash.
    if (merged) part->Dispose();
    auto* stash = board->GetComponent<ItemStashComponent>();
    if (stash == nullptr) stash = board->AddComponent<ItemStashComponent>();
    LogPrinter::Warning("flying gift: the board is full; the part " + std::to_string(kept->configId) + " goes to the stash");
    ItemStashComponentSystem::ItemEnqueue(*stash, *kept);
}

int32_t FlyingObjectSystem::GetActionDuration(const FlyingObject& self) { return self.DocData().RewardDuration; }

bool FlyingObjectSystem::HasAction(const FlyingObject& self) {
    return self.actionTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.actionTimer);
}

// Ends in exactly one of two events: start if a saved action goes on, stop otherwise. A gift that
// had no action takes the stop path as well.
void FlyingObjectSystem::ContinueActionTimer(FlyingObject& self) {
    if (HasAction(self) &&
        WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.actionTimer, TimerInvokeType::FlyingObjectStart, self)) {
        PublishInDomain(self, FlyingObjectActionStartEvent{Ref<FlyingObject>(self)});
        return;
    }
    FinishAction(self);
    if (FlyingObjectComponent* owner = FlyingObjectComponentSystem::Owner(self)) FlyingObjectComponentSystem::StartReappear(*owner);
}

// The stop event goes out even without a timer, so listeners must accept it for a gift that was
// not in action.
void FlyingObjectSystem::FinishAction(FlyingObject& self) {
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Finish(*self.actionTimer);
    PublishInDomain(self, FlyingObjectActionStopEvent{Ref<FlyingObject>(self)});
}

void FlyingObjectSystem::FlyingObjectAwakeSystem::Awake(FlyingObject& self, int32_t configId) {
    self.configId = configId;
    self.adRewardEvent.clear();
    self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void FlyingObjectSystem::FlyingObjectDeserializeSystem::Deserialize(FlyingObject& self) {
    // The member's copy was read into a scratch object; the child is the live one.
    self.actionTimer = {};
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) self.actionTimer = Ref<WrapRepeatedRestTimer>(*timer);
    // A save without a timer child gets a new one, so actionTimer is set after a load just as
    // after Awake.
    if (!self.actionTimer) self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void FlyingObjectAdStartTimer::Run(FlyingObject* self) {
    if (self == nullptr || self->IsDisposed() || !self->actionTimer) return;
    // The timer's Run returns true when its time is used up; until then a tick changes nothing
    // else on the gift.
    if (WrapRepeatedRestTimerSystem::Run(*self->actionTimer)) FlyingObjectSystem::FinishAction(*self);
}

} // namespace Quarvel
