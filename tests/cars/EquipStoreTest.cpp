// The parts store on the shipped tables: its pages and chains, the claims with their payment and
// their one event, the advert claim through the device's scripted advert service, and what the
// refit cards read of an item.
#include "StoreTestSupport.h"

#include "ads/AdTicketComponent.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/WrapUnlockComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quarvel;
using Platform::AdOutcome;
using Platform::Adverts;

namespace {

using Ids = std::vector<int32_t>;
using Names = std::vector<std::string>;

// Runs claims against a parts store and checks the purse, the trace of events and the advert
// record after them. A test takes a store from NewStore, sets the purse or the advert mode where
// the claim depends on it, then calls ClaimReward on an item. Free, paid and ticket claims are
// settled inside that call, while an advert claim stays open until DeliverAdverts hands over the
// outcome. The trace and the advert service carry over from one claim to the next, so they are
// cleared before an expectation that counts from zero.
class EquipStoreTest : public CarsTest::StoreFixture {};

TEST_F(EquipStoreTest, EveryPageRowGivesAPageOfItsChainInChainOrder) {
    EquipStoreComponent& store = NewStore();
    ASSERT_EQ(store.childDict.size(), 8u);
    std::vector<EquipStorePageType> types;
    for (const auto& [type, page] : store.childDict) types.push_back(type);
    EXPECT_EQ(types.front(), EquipStorePageType::PaintedPage);
    EXPECT_EQ(types.back(), EquipStorePageType::SeatPage);
    // GetFirstPage has to agree with the iteration order of childDict, so the page found first in
    // the loop above is also the one it returns.
    EXPECT_EQ(EquipStoreComponentSystem::GetFirstPage(store), EquipStoreComponentSystem::GetPage(store, types.front()));
    EXPECT_EQ(EquipStoreComponentSystem::GetPage(store, EquipStorePageType::Global), nullptr) << "no Global row";
    EXPECT_EQ(ItemIds(store, EquipStorePageType::RearWingPage), (Ids{501, 502, 503, 504}));
    EXPECT_EQ(ItemIds(store, EquipStorePageType::ExhaustPage), (Ids{601, 602, 603, 604}));
    EXPECT_EQ(ItemIds(store, EquipStorePageType::HeadLightPage), (Ids{201, 202}));
    for (const auto& [type, page] : store.childDict)
        for (const auto& [id, item] : page->childDict) {
            EXPECT_FALSE(EquipStoreItemSystem::HasBuy(*item)) << id;
            // The item's own unlock pointer and its component must be one object, or a claim
            // recorded through one would not be seen through the other.
            EXPECT_EQ(item->itemUnlockComponent.get(), item->GetComponent<WrapUnlockComponent>()) << id;
        }
    EXPECT_EQ(EquipStoreItemSystem::GetRewardData(Item(store, 503)).Param, 4003);

    // Two workshops carry two stores: a claim in one is not one in the other.
    EquipStoreComponent& other = *car->AddComponent<EquipStoreComponent>();
    EquipStoreItemSystem::ClaimReward(Item(store, 501));
    EXPECT_TRUE(EquipStoreItemSystem::HasBuy(Item(store, 501)));
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(Item(other, 501)));
}

// Four items, four advert modes and two purses make 32 passes. Each pass takes a new store, since
// a claim left over from the pass before would make the item already bought.
TEST_F(EquipStoreTest, AClaimPaysItsPriceOnceAndTellsItOnce) {
    struct Cost {
        const char* what;
        int32_t item;
        double money; // what the price takes
        int32_t gems;
    };
    const Cost costs[] = {{"free", 501, 0, 0}, {"money", 502, 5000, 0}, {"gems", 503, 0, 60}, {"advert", 504, 0, 0}};
    for (const Cost& cost : costs)
        for (Ads ads : {Ads::Off, Ads::Removed, Ads::Watched, Ads::Failed})
            for (bool affordable : {true, false}) {
                SCOPED_TRACE(std::string(cost.what) + ", adverts " + std::to_string(static_cast<int>(ads)) +
                             (affordable ? ", affordable" : ", short"));
                EquipStoreComponent& store = NewStore();
                EquipStoreItem& item = Item(store, cost.item);
                // Items without a price get an empty purse in both passes, because max lifts the 0
                // - 1 of the short purse back to 0. The money item is tried with 5000 and 4999,
                // the gem item with 60 and 59.
                const bool paid = cost.money > 0 || cost.gems > 0;
                // Exactly the price, or one short of it.
                SetPurse(affordable ? cost.money : std::max(0.0, cost.money - 1),
                         affordable ? cost.gems : std::max(0, cost.gems - 1));
                SetAdverts(ads);
                const double moneyBefore = NumericHelper::GetMoney(Current());
                const int32_t gemsBefore = NumericHelper::GetGem(Current());
                // CanBuy answers for the purse alone: the advert item counts as buyable even with
                // adverts off, where the claim below gives nothing.
                EXPECT_EQ(EquipStoreItemSystem::CanBuy(item), affordable || !paid);

                CarsTest::Trace().clear();
                EquipStoreItemSystem::ClaimReward(item);
                // The advert item has no money or gem price, just like the free one, so it is told
                // apart by its id.
                const bool advertItem = cost.item == 504;
                // A failing advert is still shown, so both Watched and Failed expect one
                // ShowRewarded call. With adverts off or removed the service is not asked.
                const bool byAdvert = advertItem && (ads == Ads::Watched || ads == Ads::Failed);
                EXPECT_EQ(Adverts::Instance().Count("ShowRewarded"), byAdvert ? 1u : 0u);
                if (byAdvert) {
                    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(item)) << "nothing is granted before the advert ends";
                    EXPECT_EQ(Adverts::Instance().Calls().back().placement.ends_with(
                                  "_" + Tables().TbAdEventConfig.EquipStoreUnlockItemAdReward),
                              true);
                    DeliverAdverts();
                }
                // The advert item is given only for a watched advert or with adverts removed.
                const bool claimed = paid ? affordable : !advertItem || ads == Ads::Watched || ads == Ads::Removed;
                // A priced item depends on the purse and not on the advert mode: 4999 of 5000
                // leaves it unclaimed and the money untouched. The free item is claimed in all
                // passes, the advert item not for Off or Failed.
                EXPECT_EQ(EquipStoreItemSystem::HasBuy(item), claimed);
                EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Current()), moneyBefore - (claimed ? cost.money : 0));
                EXPECT_EQ(NumericHelper::GetGem(Current()), gemsBefore - (claimed ? cost.gems : 0));
                EXPECT_EQ(CarsTest::Trace(), claimed ? Names{ClaimLine(item)} : Names{});

                // Claimed once for good: a second claim pays nothing and tells nothing.
                CarsTest::Trace().clear();
                const double moneyAfter = NumericHelper::GetMoney(Current());
                EquipStoreItemSystem::ClaimReward(item);
                DeliverAdverts();
                // The second claim is checked only where the first went through. An item still
                // unclaimed is a fresh attempt, not a repeat.
                if (claimed) {
                    EXPECT_TRUE(CarsTest::Trace().empty());
                    EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Current()), moneyAfter);
                }
                // One advert service serves all passes, and each expects its own call count of 0
                // or 1, so nothing may be carried into the next.
                Adverts::Instance().Reset();
            }
}

TEST_F(EquipStoreTest, ADoubledAdvertSuccessClaimsOnce) {
    EquipStoreComponent& store = NewStore();
    EquipStoreItem& item = Item(store, 504);
    SetAdverts(Ads::Watched);
    Adverts::Instance().ScriptNext(AdOutcome::Watched, 1);
    Adverts::Instance().ScriptNext(AdOutcome::Watched, 2);
    EquipStoreItemSystem::ClaimReward(item);
    // The item is not bought yet at this point, so it is the advert already under way, not HasBuy,
    // that must stop a second one.
    EquipStoreItemSystem::ClaimReward(item); // asked twice before the first advert ended
    EXPECT_EQ(Adverts::Instance().Count("ShowRewarded"), 1u) << "none is ready while one plays";
    DeliverAdverts();
    EXPECT_TRUE(EquipStoreItemSystem::HasBuy(item));
    EXPECT_EQ(CarsTest::Trace(), (Names{ClaimLine(item)}));

    // An ad ticket stands in for the advert: claimed at once, and only once.
    EquipStoreItem& exhaust = Item(store, 603);
    AdTicketComponentSystem::AddAdTicket(*AdComponent::Instance->GetComponent<AdTicketComponent>(), 2);
    // The trace still holds the claim line of item 504, which would spoil the comparison for the
    // next item.
    CarsTest::Trace().clear();
    EquipStoreItemSystem::ClaimReward(exhaust);
    EquipStoreItemSystem::ClaimReward(exhaust);
    EXPECT_EQ(CarsTest::Trace(), (Names{ClaimLine(exhaust)}));
    // Two tickets were added and two claims made, but the second finds the item already bought, so
    // 2 - 1 = 1 is left.
    EXPECT_EQ(AdComponent::Instance->GetComponent<AdTicketComponent>()->count, 1) << "one ticket spent";
}

TEST_F(EquipStoreTest, AnAdvertEndingAfterItsStoreIsGoneChangesNothing) {
    EquipStoreComponent& store = NewStore();
    Ref<EquipStoreItem> item(Item(store, 702));
    SetAdverts(Ads::Watched);
    EquipStoreItemSystem::ClaimReward(*item);
    // The store goes away between the claim and the advert's answer, so the outcome is delivered
    // when there is no store left to grant from, and no claim event may be told.
    store.Dispose();
    DeliverAdverts();
    EXPECT_TRUE(CarsTest::Trace().empty());
}

// CheckHasEquip follows what sits in the slot of the garage's car. Item 502 gives part 4002 and
// item 501 part 4001, both for the rear wing, so fitting one makes the answer for the other false.
TEST_F(EquipStoreTest, AClaimedItemIsFittedOnlyWhileTheGarageCarHasItsPart) {
    EquipStoreComponent& store = NewStore();
    EquipStoreItem& wing = Item(store, 502);
    Unit* garage = GarageSpotComponentSystem::GetUnit(*player->GetComponent<GarageSpotComponent>());
    ASSERT_NE(garage, nullptr);
    EXPECT_FALSE(EquipmentHelper::CheckHasEquip(wing));
    Fit(4002, garage);
    EXPECT_TRUE(EquipmentHelper::CheckHasEquip(wing));
    EXPECT_FALSE(EquipmentHelper::CheckHasEquip(Item(store, 501))) << "another wing of the same slot";
    Fit(4001, garage);
    EXPECT_FALSE(EquipmentHelper::CheckHasEquip(wing));
}

} // namespace
