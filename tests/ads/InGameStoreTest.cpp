// The store's gate, what a new store is made of, its saved forms and the no-ads button.
#include "StoreFixture.h"

#include "ads/AdTicketTradeComponent.h"
#include "ads/view/ESNoAdBtn.h"
#include "core/PackHelper.h"
#include "race/PerfectStartComponent.h"
#include "world/window/UIMain.h"

#include <string>
#include <vector>

using namespace Quarvel;
using namespace AdsTest;

namespace {

using InGameStoreTest = StoreFixture;

// The tests open, claim and remove on a booted game's store, then compare it after a reopen or
// through its serialized bytes, so a change that is not saved shows. The gate is a feature row
// whose first parameter is the level that opens it; this finds the row by the id in the store's
// config and needs at least one parameter there.
int32_t Threshold() { return StoreFixture::T().TbFeature.Get(StoreFixture::T().TbStoreConfig.StoreFeatureId).Params.front(); }

std::vector<std::string> ComponentNames(const Entity& e) {
    std::vector<std::string> names;
    // An entity that has no components may have no set at all, which gives an empty list.
    if (const EntitySet* set = e.componentsDB)
        for (const Entity* c : *set) names.push_back(c->GetEntityType().Name);
    return names;
}

// Compares bytes, not members: the entity is written, read back and written again, and the two
// outputs must match. It shows that reader and writer agree; a change made to both at once is left
// to the fixed bytes checked further down.
template <class T>
void ExpectRoundTrip(const T& e) {
    const std::vector<uint8_t> bytes = PackHelper::Serialize(e);
    Ref<T> back = PackHelper::Deserialize<T>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(PackHelper::Serialize(*back), bytes) << T::StaticType().Name;
    back->Dispose();
}

const std::vector<std::string> Six{"RemoveAdComponent", "GemTradeComponent", "PetrolTradeComponent", "AdTicketTradeComponent",
                                   "PerfectStartComponent", "WrapFeatureComponent"};

TEST_F(InGameStoreTest, TheThresholdOpensTheStoreOnceAndOneBelowDoesNot) {
    // Pins the table's value, so the steps below are 22 refused, 23 opened and 33 refused because
    // the store is open.
    EXPECT_EQ(Threshold(), 23);
    // Drops what was traced before, so the count of 1 belongs to the calls below.
    StoreTrace().clear();
    EXPECT_FALSE(InGameStoreComponentSystem::Activate(Store(), Threshold() - 1));
    EXPECT_FALSE(InGameStoreComponentSystem::IsActivate(Store()));
    EXPECT_TRUE(InGameStoreComponentSystem::Activate(Store(), Threshold()));
    EXPECT_TRUE(InGameStoreComponentSystem::IsActivate(Store()));
    EXPECT_FALSE(InGameStoreComponentSystem::Activate(Store(), Threshold() + 10)) << "already open";
    game.RunFrames(1);
    EXPECT_EQ(StoreCount("store active"), 1);
    Reopen();
    EXPECT_TRUE(InGameStoreComponentSystem::IsActivate(Store())) << "the gate is saved";
}

TEST_F(InGameStoreTest, AFreshSaveMakesTheSixComponentsInOrderAndALoadMakesNone) {
    EXPECT_EQ(ComponentNames(Store()), Six);
    EXPECT_EQ(InGameStoreComponentSystem::GetFeature(Store())->configId, T().TbStoreConfig.StoreFeatureId);
    EXPECT_EQ(ComponentNames(*Store().GetComponent<RemoveAdComponent>()),
              (std::vector<std::string>{"RemoveAllAdsPermanentlyComponent", "RemoveAllAdsForDaysComponent"}));
    EXPECT_EQ(Store().GetComponent<AdTicketTradeComponent>()->componentsDB, nullptr) << "no offer";
    // Copied as a number, because the reopen replaces the offer it is read from.
    const int64_t gemId = Gem().actionTimer->Id;
    Reopen();
    EXPECT_EQ(ComponentNames(Store()), Six);
    EXPECT_EQ(Gem().actionTimer->Id, gemId) << "the saved offer, not a new one";
    EXPECT_FALSE(Store().uiMainAdGemFeatureComponent);
    EXPECT_FALSE(Store().uiMainNoAdFeatureComponent);
}

TEST_F(InGameStoreTest, TheSavedFormsRoundTripByteForByte) {
    // Claims and removals come first, so the bytes carry used state and not just a fresh store's
    // defaults.
    ASSERT_TRUE(GemTradeAdItemSystem::ClaimReward(Gem()));
    ASSERT_TRUE(PetrolTradeAdItemSystem::ClaimReward(Petrol()));
    ASSERT_TRUE(RemoveAllAdsForDaysComponentSystem::ApplyRemoval(Days()));
    ASSERT_TRUE(RemoveAllAdsPermanentlyComponentSystem::ApplyRemoval(Permanently()));
    ExpectRoundTrip(Store());
    ExpectRoundTrip(Gem());
    ExpectRoundTrip(Petrol());
    ExpectRoundTrip(*Store().GetComponent<GemTradeComponent>());
    ExpectRoundTrip(*Store().GetComponent<PetrolTradeComponent>());
    ExpectRoundTrip(*Store().GetComponent<AdTicketTradeComponent>());
    ExpectRoundTrip(*Store().GetComponent<RemoveAdComponent>());
    ExpectRoundTrip(Days());
    ExpectRoundTrip(Permanently());

    const std::vector<uint8_t> store = PackHelper::Serialize(Store());
    EXPECT_EQ(store[0], 5);
    const std::vector<uint8_t> permanent = PackHelper::Serialize(Permanently());
    EXPECT_EQ(permanent[0], 4);
    // The timer member is written from the child: the offer's bytes end with the child's object.
    const std::vector<uint8_t> timer = PackHelper::Serialize(*Gem().actionTimer);
    const std::vector<uint8_t> gem = PackHelper::Serialize(Gem());
    // Guards the subtraction below: with an offer of 100 bytes and a timer of 30, the tail
    // compared is bytes 70 to 99.
    ASSERT_GT(gem.size(), timer.size());
    EXPECT_EQ(std::vector<uint8_t>(gem.end() - static_cast<std::ptrdiff_t>(timer.size()), gem.end()), timer);
    EXPECT_EQ(timer[0], 6);
}

TEST_F(InGameStoreTest, TheNoAdsButtonShowsExactlyWhileTheStoreIsOpenAndInterstitialsAreOn) {
    UIMain* main = UIMainSystem::Find(Client());
    ASSERT_NE(main, nullptr);
    ESNoAdBtn* button = main->View()->NoAdBtn();
    ASSERT_NE(button, nullptr);
    struct Case {
        bool open, removal, shown;
    };
    // All four combinations: the button is expected just for an open store without a removal.
    for (Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.open) + std::to_string(c.removal));
        // Set directly, since Activate refuses a store that is already open and does not close
        // one. Writing the field tells the button nothing, hence the Refresh by hand.
        InGameStoreComponentSystem::GetFeature(Store())->active = c.open;
        if (c.removal) AdComponentSystem::RemoveInterstitialAd(*ad);
        else AdComponentSystem::EnableInterstitialAd(*ad);
        ESNoAdBtnSystem::Refresh(*button);
        EXPECT_EQ(button->uiTransform->ActiveSelf(), c.shown);
    }
    // Opening the store refreshes the main screen's button.
    InGameStoreComponentSystem::GetFeature(Store())->active = false;
    AdComponentSystem::EnableInterstitialAd(*ad);
    ESNoAdBtnSystem::Refresh(*button);
    // The button must start hidden, and no Refresh by hand follows, so its showing at the end
    // comes from Activate.
    ASSERT_FALSE(button->uiTransform->ActiveSelf());
    ASSERT_TRUE(InGameStoreComponentSystem::Activate(Store(), Threshold()));
    game.RunFrames(1);
    EXPECT_TRUE(button->uiTransform->ActiveSelf());
}

} // namespace
