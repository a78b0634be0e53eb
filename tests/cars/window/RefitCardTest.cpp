// The refit window's store card: the groups and buy buttons of every state, grey buttons that pay
// nothing, the bonus texts, the hints, and the claim's analytics only after a real claim.
#include "../RefitTestSupport.h"

#include "blocks/unlocks/WrapUnlockComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/view/StoreCardText.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using RefitTest::RefitFixture;

namespace {

// The rear-wing page of the shipped store: one item of each cost type.
constexpr int32_t FreeItem = 501, MoneyItem = 502, GemItem = 503, AdItem = 504;

class RefitCardTest : public RefitFixture {
protected:
    ESStoreItemViewComponent& View(ESStoreItem& card) { return *ESStoreItemSystem::View(card); }
    int32_t PartOf(int32_t id) { return EquipStoreItemSystem::GetRewardData(Item(id)).Param; }
    void MarkBought(int32_t id) { WrapUnlockComponentSystem::Unlock(*Item(id).itemUnlockComponent, true); }
    // Which buy buttons show, as letters: g(et) m(oney) M(oney grey) e(gem) E(gem grey) a(d).
    std::string BuyButtons(ESStoreItem& card) {
        ESStoreItemViewComponent& v = View(card);
        std::string shown;
        if (Shown(v.ESGetBtn())) shown += 'g';
        if (Shown(v.ESMoneyBtn())) shown += 'm';
        if (Shown(v.ESMoneyGrayBtn())) shown += 'M';
        if (Shown(v.ESGemBtn())) shown += 'e';
        if (Shown(v.ESGemGrayBtn())) shown += 'E';
        if (Shown(v.ESAdGetBtn())) shown += 'a';
        return shown;
    }
};

TEST_F(RefitCardTest, EveryStateShowsItsGroupsAndItsBuyButtons) {
    struct Case {
        int32_t item;
        bool bought, fitted, affordable, adverts;
        bool buy, equip, remove;
        const char* buttons; // inside the buy group, when it shows
    };
    const Case cases[] = {
        {FreeItem, false, false, false, false, true, false, false, "g"},
        {FreeItem, false, false, true, true, true, false, false, "g"},
        {MoneyItem, false, false, true, false, true, false, false, "m"},
        {MoneyItem, false, false, false, false, true, false, false, "M"},
        {GemItem, false, false, true, false, true, false, false, "e"},
        {GemItem, false, false, false, false, true, false, false, "E"},
        {AdItem, false, false, false, true, true, false, false, "a"},
        {AdItem, false, false, false, false, true, false, false, "g"},
        // Bought and not fitted: only the equip button.
        {MoneyItem, true, false, false, false, false, true, false, ""},
        {AdItem, true, false, false, true, false, true, false, ""},
        // Bought and fitted (the board put it there as well): only the remove button.
        {GemItem, true, true, false, false, false, false, true, ""},
        // Fitted but not bought: the buy buttons and the remove button.
        {MoneyItem, false, true, true, false, true, false, true, "m"},
        {FreeItem, false, true, false, false, true, false, true, "g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " bought " << c.bought << " fitted " << c.fitted << " affordable "
                                        << c.affordable << " adverts " << c.adverts);
        Item(c.item).itemUnlockComponent->isUnlock = false;
        EquipmentHelper::SlotRemoveItem(Car(), PartOf(c.item));
        const DocEquipStoreItem& row = Item(c.item).DocData();
        SetPurse(c.affordable ? row.Price : row.Price - 1, c.affordable ? row.Price : row.Price - 1);
        if (row.Price == 0) SetPurse(0, 0);
        SetAdverts(c.adverts);
        if (c.bought) MarkBought(c.item);
        if (c.fitted) Fit(PartOf(c.item));
        ESStoreItem& card = Card(Item(c.item));
        ESStoreItemViewComponent& v = View(card);
        EXPECT_EQ(Shown(v.EG_BtnTrans()), c.buy);
        EXPECT_EQ(Shown(v.EG_EquippedBtn()), c.equip);
        EXPECT_EQ(Shown(v.EG_RemoveBtn()), c.remove);
        if (c.buy) {
            EXPECT_EQ(BuyButtons(card), c.buttons);
        }
        card.Dispose();
    }
    // No advert ready is no removal: the advert item still asks for its advert.
    SetAdverts(true);
    Platform::Adverts::Instance().SetAvailable(false);
    Item(AdItem).itemUnlockComponent->isUnlock = false;
    ESStoreItem& adCard = Card(Item(AdItem));
    EXPECT_EQ(BuyButtons(adCard), "a");
    adCard.Dispose();
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(RefitCardTest, GreyButtonsPayNothingAndAnAffordableOneTurnsIntoThePayButton) {
    const DocEquipStoreItem& money = Item(MoneyItem).DocData();
    const DocEquipStoreItem& gems = Item(GemItem).DocData();
    SetPurse(money.Price - 1, gems.Price - 1);
    ESStoreItem& moneyCard = Card(Item(MoneyItem));
    ESStoreItem& gemCard = Card(Item(GemItem));
    ASSERT_EQ(BuyButtons(moneyCard), "M");
    ASSERT_EQ(BuyButtons(gemCard), "E");
    // The grey money button carries no action at all; the grey gem one only gives feedback.
    Press(game, ESMoneyGrayBtnSystem::View(*View(moneyCard).ESMoneyGrayBtn())->E_MoneyGrayButtonButton());
    Press(game, ESGemGrayBtnSystem::View(*View(gemCard).ESGemGrayBtn())->E_GemGrayButtonButton());
    game.RunFrames(5);
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(Item(MoneyItem)));
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(Item(GemItem)));
    EXPECT_DOUBLE_EQ(Money(), money.Price - 1);
    EXPECT_EQ(Platform::Analytics::Instance().Count(), 0u);
    // Exactly the price, after a redraw, is the pay button, and it pays.
    SetPurse(money.Price, gems.Price);
    Redraw(moneyCard);
    ASSERT_EQ(BuyButtons(moneyCard), "m");
    ASSERT_TRUE(Press(game, ESMoneyBtnSystem::View(*View(moneyCard).ESMoneyBtn())->E_BuyButtonButton()));
    game.RunFrames(5);
    EXPECT_TRUE(EquipStoreItemSystem::HasBuy(Item(MoneyItem)));
    EXPECT_DOUBLE_EQ(Money(), 0);
}

TEST_F(RefitCardTest, TheClaimIsTrackedOnlyOnceItReallyHappened) {
    SetAdverts(true);
    Platform::Adverts::Instance().SetDefault(Platform::AdOutcome::Failed, 1);
    ESStoreItem& adCard = Card(Item(AdItem));
    ASSERT_EQ(BuyButtons(adCard), "a");
    ASSERT_TRUE(Press(game, ESAdGetBtnSystem::View(*View(adCard).ESAdGetBtn())->E_AdGetButtonButton()));
    DeliverAdverts();
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(Item(AdItem)));
    EXPECT_TRUE(Flag(GameStatsType::HasBuyRefitItem)) << "the tap itself ends the buy hint";
    EXPECT_EQ(Platform::Analytics::Instance().Count(), 0u) << "an advert not watched claims nothing";
    // Watched: the claim, then its event without parameters.
    Platform::Adverts::Instance().SetDefault(Platform::AdOutcome::Watched, 1);
    ASSERT_TRUE(Press(game, ESAdGetBtnSystem::View(*View(adCard).ESAdGetBtn())->E_AdGetButtonButton()));
    DeliverAdverts();
    ASSERT_TRUE(EquipStoreItemSystem::HasBuy(Item(AdItem)));
    const Tables& tables = ItemHelper::LoadedTables();
    ASSERT_EQ(Platform::Analytics::Instance().Count(), 1u);
    EXPECT_NE(Platform::Analytics::Instance().Events()[0].name.find(tables.TbDesignEventConfig.EquipStoreUnlockItemAd), std::string::npos);
    EXPECT_TRUE(Platform::Analytics::Instance().Events()[0].parameters.empty());
    // A free claim names the row and its cost type; a second tap pays and tracks nothing.
    ESStoreItem& freeCard = Card(Item(FreeItem));
    for (int tap = 0; tap < 2; ++tap) {
        Press(game, ESGetBtnSystem::View(*View(freeCard).ESGetBtn())->E_GetButtonButton());
        game.RunFrames(5);
    }
    ASSERT_EQ(Platform::Analytics::Instance().Count(), 2u);
    EXPECT_EQ(Platform::Analytics::Instance().Events()[1].parameters, (std::vector<std::string>{"501", "Free"}));
}

TEST_F(RefitCardTest, AReusedCardFitsNoPartThatWasNotBought) {
    MarkBought(MoneyItem);
    ESStoreItem& card = Card(Item(MoneyItem));
    ASSERT_TRUE(Shown(View(card).EG_EquippedBtn()));
    // The card holds another part before its redraw, which ends early when a picture fails.
    card.data = Ref<EquipStoreItem>(Item(GemItem));
    ASSERT_TRUE(Shown(View(card).EG_EquippedBtn())) << "still the last part's group";
    ASSERT_TRUE(Press(game, View(card).E_EquippedButtonButton()));
    game.RunFrames(5);
    EXPECT_FALSE(EquipmentHelper::CheckHasEquip(Item(GemItem))) << "not bought, not fitted";
    EXPECT_FALSE(Flag(GameStatsType::HasEquipRefitItem));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "not bought"), 1);

    // Bought, the same button fits it.
    MarkBought(GemItem);
    Redraw(card);
    ASSERT_TRUE(Press(game, View(card).E_EquippedButtonButton()));
    game.RunFrames(5);
    EXPECT_TRUE(EquipmentHelper::CheckHasEquip(Item(GemItem)));
}

TEST_F(RefitCardTest, BonusTextsAreTheBonusTimesAHundredInSinglePrecision) {
    EXPECT_EQ(StoreCardText::BonusText(0.15f), "15");
    EXPECT_EQ(StoreCardText::BonusText(1.5f), "150");
    EXPECT_EQ(StoreCardText::BonusText(0.1f), "10");
    EXPECT_EQ(StoreCardText::BonusText(0.123f), "12.3");
}

TEST_F(RefitCardTest, TheHintsPointToBuyThenToEquipUntilTheirFirstTap) {
    ESStoreItem& freeCard = Card(Item(FreeItem));
    ESStoreItem& moneyCard = Card(Item(MoneyItem));
    game.RunFrames(2);
    EXPECT_TRUE(freeCard.beginnerGuideFingerView) << "a free part not bought points to its buy button";
    EXPECT_FALSE(moneyCard.beginnerGuideFingerView) << "only free parts get the buy hint";
    Press(game, ESGetBtnSystem::View(*View(freeCard).ESGetBtn())->E_GetButtonButton());
    game.RunFrames(5);
    Redraw(freeCard);
    ASSERT_TRUE(EquipStoreItemSystem::HasBuy(Item(FreeItem)));
    ASSERT_TRUE(freeCard.beginnerGuideFingerView) << "bought and not fitted: the equip hint";
    ASSERT_TRUE(Press(game, View(freeCard).E_EquippedButtonButton()));
    game.RunFrames(5);
    EXPECT_TRUE(EquipmentHelper::CheckHasEquip(Item(FreeItem)));
    EXPECT_TRUE(Flag(GameStatsType::HasEquipRefitItem));
    Redraw(freeCard);
    EXPECT_FALSE(freeCard.beginnerGuideFingerView);
    EXPECT_TRUE(Shown(View(freeCard).EG_RemoveBtn()));
    // Removing it brings the equip button back, but the hint stays gone.
    ASSERT_TRUE(Press(game, View(freeCard).E_RemoveButtonButton()));
    game.RunFrames(5);
    EXPECT_FALSE(EquipmentHelper::CheckHasEquip(Item(FreeItem)));
    Redraw(freeCard);
    EXPECT_TRUE(Shown(View(freeCard).EG_EquippedBtn()));
    EXPECT_FALSE(freeCard.beginnerGuideFingerView);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
