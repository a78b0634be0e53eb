/*
 * Checks the currency bar inside the booted game by changing currencies and offers and then
 * reading the labels and nodes the player would see. A money write reaches its label by the next
 * frame, while a gem write updates its label before the call returns. Showing the bar again
 * refreshes both. The layout refresh runs as a task over several frames and has to survive the bar
 * being closed, and the add-gem button depends on the offer held in the client scene's store.
 */
#include "GenericWindowFixture.h"

#include "ads/InGameStoreComponent.h"
#include "blocks/CurrencyComponent.h"
#include "blocks/NumericHelper.h"
#include "ui/ESDiamondBar.h"
#include "ui/ESMoneyBar.h"
#include "ui/UICurrencyBar.h"

#include <string>

using namespace Quarvel;
using namespace uitest;

namespace {

// The helpers look the window up again on each call and keep no pointer. Once the bar is closed
// Bar() returns null, so the label helpers, which dereference it, may be used only while the
// window exists.
class CurrencyBarTest : public GenericWindowTest {
protected:
    UICurrencyBar* Bar() { return UIComponentSystem::GetWindow<UICurrencyBar>(UI()); }
    Platform::TextLabel* MoneyText() { return ESMoneyBarSystem::View(*Bar()->View()->ESMoneyBar())->E_MoneyTextText(); }
    ESDiamondBarViewComponent* Gems() { return ESDiamondBarSystem::View(*Bar()->View()->ESDiamondBar()); }
    Platform::TextLabel* GemText() { return Gems()->E_DiamondTextText(); }
    CurrencyComponent& Currency() {
        return NumericHelper::GetMyCurrency(*Client());
    }
    // Puts a gems-for-advert offer into the client scene's store.
    GemTradeAdItem& AddOffer() {
        auto* store = Client()->AddComponent<InGameStoreComponent>();
        auto* trade = store->AddComponent<GemTradeComponent>();
        // The offer is a child of the trade component and is also referenced from its
        // gemTradeAdItem field; the tests change it through the returned reference.
        trade->gemTradeAdItem = Ref<GemTradeAdItem>(trade->AddChild<GemTradeAdItem>());
        return *trade->gemTradeAdItem;
    }
};

TEST_F(CurrencyBarTest, TheBarIsShownAfterTheStartWithItsCountersAndHiddenNodes) {
    ASSERT_TRUE(Visible<UICurrencyBar>());
    EXPECT_EQ(MoneyText()->Text(), "$100 ");
    EXPECT_EQ(GemText()->Text(), "10");
    EXPECT_FALSE(Bar()->View()->ESPhysicalStrengthBar()->ActiveSelf()) << "the fuel bar comes with petrol";
    EXPECT_FALSE(ESAdTicketBarSystem::View(*Bar()->View()->ESAdTicketBar())->uiTransform->ActiveSelf());
    EXPECT_FALSE(Gems()->E_AddGemBtnButton()->GetNode().ActiveSelf()) << "no offer, no add button";
}

TEST_F(CurrencyBarTest, EveryMoneyWriteRefreshesAlsoWhenTheAmountStays) {
    // The amount is about to be written back unchanged, so without this marker a skipped refresh
    // would leave the right text and go unnoticed.
    MoneyText()->SetText("stale");
    Currency().Money(Currency().Money());
    game.RunFrames(1);
    EXPECT_EQ(MoneyText()->Text(), "$100 ");
    Currency().Money(2500);
    game.RunFrames(1);
    EXPECT_EQ(MoneyText()->Text(), "$2.5K ");
}

TEST_F(CurrencyBarTest, GemsRefreshAtOnceAndEachShowRefreshesAll) {
    // The start amount of 10 plus 1490 makes 1500, shown as "1.5K". No frame is run before the
    // label is read.
    ASSERT_TRUE(NumericHelper::AddCurrency(*Client(), CurrencyInfo{CurrencyType::Gem, 0, 1490}));
    EXPECT_EQ(GemText()->Text(), "1.5K") << "the watcher runs inside the write";

    UIComponentSystem::HideWindow(UI(), &UICurrencyBar::StaticType());
    MoneyText()->SetText("stale");
    GemText()->SetText("stale");
    EXPECT_NE(Show<UICurrencyBar>(), nullptr);
    EXPECT_EQ(MoneyText()->Text(), "$100 ");
    EXPECT_EQ(GemText()->Text(), "1.5K");
}

TEST_F(CurrencyBarTest, TheLayoutFollows30MillisecondsLaterAndNotAfterTheBarIsGone) {
    // The task gets a Ref and not a plain pointer, so it can outlast the window it works on.
    Ref<UICurrencyBar> bar(Bar());
    KivTask<> layout = UICurrencyBarSystem::RefreshContentSize(bar);
    game.RunFrames(1);
    EXPECT_FALSE(layout.IsCompleted());
    game.RunFrames(4);
    EXPECT_TRUE(layout.IsCompleted()) << "two waits of 30 ms";

    // The bar is closed while this task is still waiting. The task must then run to its end and
    // not hang or touch the closed window.
    KivTask<> late = UICurrencyBarSystem::RefreshContentSize(bar);
    UIComponentSystem::CloseWindow(UI(), &UICurrencyBar::StaticType());
    game.RunFrames(5);
    EXPECT_TRUE(late.IsCompleted());
    // No bar: the refresh handlers skip it.
    Currency().Money(300);
    ASSERT_TRUE(NumericHelper::AddCurrency(*Client(), CurrencyInfo{CurrencyType::Gem, 0, 1}));
    game.RunFrames(1);
    // The currency writes must not bring the closed window back.
    EXPECT_EQ(Bar(), nullptr);
}

TEST_F(CurrencyBarTest, TheAddGemButtonShowsOnlyForAClaimableOfferWithoutCoolDown) {
    GemTradeAdItem& offer = AddOffer();
    struct Case {
        int claims;
        bool timer;
        bool shown;
    };
    for (Case c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}}) {
        // The trace number packs both inputs: the cases print as 0, 10 and 11.
        SCOPED_TRACE(c.claims * 10 + c.timer);
        offer.claimedRewardTimes = c.claims;
        offer.hasTimer = c.timer;
        // Setting the offer's fields is followed by an explicit refresh, which is what brings the
        // button up to date here.
        UICurrencyBarSystem::RefreshGem(*Bar());
        EXPECT_EQ(Gems()->E_AddGemBtnButton()->GetNode().ActiveSelf(), c.shown);
    }
}

TEST_F(CurrencyBarTest, TheAddGemButtonVibratesAndAsksForTheGemWindow) {
    AddOffer().claimedRewardTimes = 1;
    UICurrencyBarSystem::RefreshGem(*Bar());
    // Both counters run on from earlier activity, so the press is judged by the difference.
    const size_t before = Vibrations();
    const size_t sounds = ButtonSounds();
    EXPECT_TRUE(Press(Gems()->E_AddGemBtnButton()).Clicked());
    EXPECT_EQ(Vibrations(), before + 1);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_TRUE(game.Log().Contains("window not registered: UIGetGem"));
}

} // namespace
