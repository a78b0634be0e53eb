/*
 * Handles the claiming of one store item, from price check to claimed flag to event. ClaimReward
 * sorts by cost type: a free item is claimed at once, a money or gem item after the payment
 * succeeds, and an advert item from the advert's callback while adverts are on. Those paths meet
 * in Claim, which unlocks the item's WrapUnlockComponent and then publishes
 * EquipStoreItemClaimEvent. HasBuy reads that component through the cached itemUnlockComponent, so
 * awake and deserialize both have to set the cache.
 */
#include "cars/EquipStoreItem.h"

#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/UnlockHelper.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// The price of a money or gem item; None for the other cost types.
CurrencyInfo PriceOf(const DocEquipStoreItem& row) {
    // Money travels in doubleValue and gems in value, so the field filled has to match the type.
    CurrencyInfo price;
    if (row.CostType == EquipStoreCostType::Money) {
        price.type = CurrencyType::Money;
        price.doubleValue = row.Price;
    } else if (row.CostType == EquipStoreCostType::Gem) {
        price.type = CurrencyType::Gem;
        price.value = row.Price;
    }
    return price;
}

WrapUnlockComponent& Flag(EquipStoreItem& self) {
    // An empty or disposed cache is refilled from the item's own component, and one is added if
    // the item has none, so callers can use the result without a check.
    if (!self.itemUnlockComponent || self.itemUnlockComponent->IsDisposed()) {
        auto* flag = self.GetComponent<WrapUnlockComponent>();
        self.itemUnlockComponent = Ref<WrapUnlockComponent>(flag != nullptr ? *flag : *self.AddComponent<WrapUnlockComponent>());
    }
    return *self.itemUnlockComponent;
}

} // namespace

const DocEquipStoreItem& EquipStoreItem::DocData() const { return T().TbEquipStoreItem.Get(configId); }

bool EquipStoreItemSystem::HasBuy(const EquipStoreItem& self) {
    // Reads the cache without searching the components; an unset cache counts as unclaimed.
    const WrapUnlockComponent* flag = self.itemUnlockComponent.get();
    return flag != nullptr && flag->isUnlock;
}

bool EquipStoreItemSystem::CanBuy(const EquipStoreItem& self) {
    const DocEquipStoreItem& row = self.DocData();
    switch (row.CostType) {
    case EquipStoreCostType::Free:
    case EquipStoreCostType::Ad:
        return true;
    case EquipStoreCostType::Money:
    case EquipStoreCostType::Gem: {
        EntityScene* scene = EntitySceneHelper::DomainScene(self);
        return scene != nullptr && NumericHelper::CanCurrencyCost(*scene, PriceOf(row));
    }
    }
    return false;
}

void EquipStoreItemSystem::ClaimReward(EquipStoreItem& self) {
    // Stops a second payment for an item already claimed.
    if (HasBuy(self)) return;
    const DocEquipStoreItem& row = self.DocData();
    bool claimed = false;
    switch (row.CostType) {
    case EquipStoreCostType::Free:
        claimed = true;
        break;
    case EquipStoreCostType::Money:
    case EquipStoreCostType::Gem:
        claimed = NumericHelper::CostCurrency(
            EntitySceneHelper::RequireDomainScene(self, "EquipStoreItemSystem::ClaimReward"), PriceOf(row));
        break;
    case EquipStoreCostType::Ad:
        if (AdComponentSystem::IsAdEnable()) {
            // Nothing is claimed yet at this point; the advert's callback calls Claim.
            ClaimByAdvert(self);
            return;
        }
        claimed = true; // adverts removed: the item is given
        break;
    }
    if (claimed) Claim(self);
}

void EquipStoreItemSystem::ClaimByAdvert(EquipStoreItem& self) {
    AdViewComponent* view = AdViewComponentSystem::Current();
    if (view == nullptr) {
        LogPrinter::Warning("store: no advert view to claim item " + std::to_string(self.configId) + " with");
        return;
    }
    const std::string& eventName = T().TbAdEventConfig.EquipStoreUnlockItemAdReward;
    // The callback runs later, so it holds a Ref instead of self and looks again at whether the
    // item is disposed or claimed.
    AdViewComponentSystem::ShowRewarded(
        *view, eventName,
        [item = Ref<EquipStoreItem>(self)] {
            // A second success (or one for a store gone since) claims and tells nothing.
            if (item->IsDisposed() || HasBuy(*item)) return;
            Claim(*item);
        },
        nullptr, true);
}

void EquipStoreItemSystem::Claim(EquipStoreItem& self) {
    // The flag is set before the event goes out, so a listener that asks HasBuy gets true. Without
    // a scene or event system the item stays claimed and nothing is published.
    UnlockHelper::DoUnlock(Flag(self));
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, EquipStoreItemClaimEvent{Ref<EquipStoreItem>(self)});
}

const DocReward& EquipStoreItemSystem::GetRewardData(const EquipStoreItem& self) {
    // Static because the function returns a reference that must outlive the call.
    static const DocReward none;
    const auto& rewards = self.DocData().Rewards;
    return rewards.empty() ? none : rewards.front();
}

void EquipStoreItemSystem::EquipStoreItemAwakeSystem::Awake(EquipStoreItem& self, int32_t configId) {
    self.configId = configId;
    self.IsUsing = false;
    self.itemUnlockComponent = Ref<WrapUnlockComponent>(*self.AddComponent<WrapUnlockComponent>());
}

void EquipStoreItemSystem::EquipStoreItemDeserializeSystem::Deserialize(EquipStoreItem& self) {
    self.itemUnlockComponent = Ref<WrapUnlockComponent>();
    // Tested before Flag runs, because Flag adds the missing component and the loss would no
    // longer show.
    if (self.GetComponent<WrapUnlockComponent>() == nullptr)
        LogPrinter::Warning("store: the saved item " + std::to_string(self.configId) + " had no claim flag; it is unclaimed");
    Flag(self);
}

} // namespace Quarvel
