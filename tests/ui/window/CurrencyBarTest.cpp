/*
 * Checks the currency bar against the game state behind it: money, gems, fuel and the button that
 * offers gems. The tests change that state through the components and helpers the game uses, then
 * read the label texts and the active flags of nodes in the bar's view. Gem writes reach their
 * label inside the call, while the money and petrol tests run a frame before they read. Several
 * tests first write "stale" into a label, so that an unchanged amount still proves a refresh.
 */
#include "../GenericWindowFixture.h"

#include "ads/GemTradeComponent.h"
#include "ads/window/UIGetGem.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/CurrentScenesComponent.h"
#include "stages/ChapterComponent.h"
#include "ui/widget/ESDiamondBar.h"
#include "ui/widget/ESMoneyBar.h"
#include "ui/window/UICurrencyBar.h"
#include "world/view/ESPhysicalStrengthBar.h"
#include "world/PetrolComponent.h"
#include "world/window/UIGetGas.h"

#include <string>

using namespace Quarvel;
using namespace uitest;

namespace {

class CurrencyBarTest : public GenericWindowTest {
protected:
    // Looks the window up on each call and gives null once the bar is closed. The view helpers
    // below dereference it, so they need an existing bar.
    UICurrencyBar* Bar() { return UIComponentSystem::GetWindow<UICurrencyBar>(UI()); }
    Platform::TextLabel* MoneyText() { return ESMoneyBarSystem::View(*Bar()->View()->ESMoneyBar())->E_MoneyTextText(); }
    ESDiamondBarViewComponent* Gems() { return ESDiamondBarSystem::View(*Bar()->View()->ESDiamondBar()); }
    Platform::TextLabel* GemText() { return Gems()->E_DiamondTextText(); }
    ESPhysicalStrengthBarViewComponent* Fuel() { return ESPhysicalStrengthSystem::View(*Bar()->View()->ESPhysicalStrengthBar()); }
    PetrolComponent& Petrol() { return *PetrolComponentSystem::GetMy(*Client()); }
    void OpenChapters() {
        EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(*Client());
        auto* chapters = current.GetComponent<ChapterComponent>();
        // Added only when the scene has none, so the helper works whether or not the component
        // exists already.
        if (chapters == nullptr) chapters = current.AddComponent<ChapterComponent>();
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(ChapterComponentSystem::Activate(*chapters, 1000));
        game.RunFrames(1);
    }
    CurrencyComponent& Currency() {
        return NumericHelper::GetMyCurrency(*Client());
    }
    // The gems-for-advert offer of the client scene's store, made at start-up.
    GemTradeAdItem& AddOffer() {
        // The offer is looked up, not created, so changes through the returned reference alter the
        // one the bar shows.
        GemTradeAdItem* offer = GemTradeComponentSystem::Offer(Client());
        EXPECT_NE(offer, nullptr);
        return *offer;
    }
};

TEST_F(CurrencyBarTest, TheBarIsShownAfterTheStartWithItsCountersAndHiddenNodes) {
    ASSERT_TRUE(Visible<UICurrencyBar>());
    // The trailing space belongs to the money text, and the comparison is exact.
    EXPECT_EQ(MoneyText()->Text(), "$100 ");
    EXPECT_EQ(GemText()->Text(), "10");
    EXPECT_FALSE(Fuel()->uiTransform->ActiveSelf()) << "no chapter is active";
    EXPECT_FALSE(ESAdTicketBarSystem::View(*Bar()->View()->ESAdTicketBar())->uiTransform->ActiveSelf());
    EXPECT_TRUE(Gems()->E_AddGemBtnButton()->GetNode().ActiveSelf()) << "a fresh offer has claims and no cool-down";
}

TEST_F(CurrencyBarTest, EveryMoneyWriteRefreshesAlsoWhenTheAmountStays) {
    MoneyText()->SetText("stale");
    // Writes the current amount back. If equal values were skipped, the label would keep "stale".
    Currency().Money(Currency().Money());
    game.RunFrames(1);
    EXPECT_EQ(MoneyText()->Text(), "$100 ");
    Currency().Money(2500);
    game.RunFrames(1);
    EXPECT_EQ(MoneyText()->Text(), "$2.5K ");
}

TEST_F(CurrencyBarTest, GemsRefreshAtOnceAndEachShowRefreshesAll) {
    // 10 gems at the start plus 1490 make 1500, shown as "1.5K".
    ASSERT_TRUE(NumericHelper::AddCurrency(*Client(), CurrencyInfo{CurrencyType::Gem, 0, 1490}));
    EXPECT_EQ(GemText()->Text(), "1.5K") << "the watcher runs inside the write";

    UIComponentSystem::HideWindow(UI(), &UICurrencyBar::StaticType());
    MoneyText()->SetText("stale");
    GemText()->SetText("stale");
    // No amount changed while the bar was hidden, so the fresh texts can come from the show alone.
    EXPECT_NE(Show<UICurrencyBar>(), nullptr);
    EXPECT_EQ(MoneyText()->Text(), "$100 ");
    EXPECT_EQ(GemText()->Text(), "1.5K");
}

TEST_F(CurrencyBarTest, TheLayoutFollows30MillisecondsLaterAndNotAfterTheBarIsGone) {
    Ref<UICurrencyBar> bar(Bar());
    KivTask<> layout = UICurrencyBarSystem::RefreshContentSize(bar);
    // One frame is about 17 ms, less than the first wait; five frames are about 83 ms, more than
    // both waits together.
    game.RunFrames(1);
    EXPECT_FALSE(layout.IsCompleted());
    game.RunFrames(4);
    EXPECT_TRUE(layout.IsCompleted()) << "two waits of 30 ms";

    // The bar is closed while this task still waits, so the task resumes with a reference to a
    // window that is gone. It has to finish all the same.
    KivTask<> late = UICurrencyBarSystem::RefreshContentSize(bar);
    UIComponentSystem::CloseWindow(UI(), &UICurrencyBar::StaticType());
    game.RunFrames(5);
    EXPECT_TRUE(late.IsCompleted());
    // No bar: the refresh handlers skip it.
    Currency().Money(300);
    ASSERT_TRUE(NumericHelper::AddCurrency(*Client(), CurrencyInfo{CurrencyType::Gem, 0, 1}));
    game.RunFrames(1);
    EXPECT_EQ(Bar(), nullptr);
}

TEST_F(CurrencyBarTest, TheFuelBarShowsOnceTheChaptersOpenAndFollowsEachPetrolChange) {
    UICurrencyBarSystem::Refresh(*Bar());
    EXPECT_FALSE(Fuel()->uiTransform->ActiveSelf()) << "a refresh keeps it hidden while no chapter is active";
    OpenChapters();
    EXPECT_TRUE(Fuel()->uiTransform->ActiveSelf()) << "the opening refreshes the bar";
    EXPECT_EQ(Fuel()->E_TextText()->Text(), "5/5");

    // 5 - 2 leaves 3, below the 5 that the label shows as the full amount, which brings up the
    // refill time.
    ASSERT_TRUE(PetrolComponentSystem::Use(Petrol(), 2));
    game.RunFrames(1);
    EXPECT_EQ(Fuel()->E_TextText()->Text(), "3/5");
    EXPECT_TRUE(Fuel()->E_TimeText()->GetNode().ActiveSelf()) << "the spend starts the refill";
    // 3 + 20 gives 23: an addition may go past the 5 and is not cut off there.
    PetrolComponentSystem::AddPetrol(Petrol(), 20);
    game.RunFrames(1);
    EXPECT_EQ(Fuel()->E_TextText()->Text(), "23/5");

    PetrolComponentSystem::SetPetrol(Petrol(), 1);
    // Lets the refresh caused by the write happen first. Otherwise it could replace "stale" later
    // and hide a show that refreshes nothing.
    game.RunFrames(1);
    UIComponentSystem::HideWindow(UI(), &UICurrencyBar::StaticType());
    Fuel()->E_TextText()->SetText("stale");
    EXPECT_NE(Show<UICurrencyBar>(), nullptr);
    EXPECT_EQ(Fuel()->E_TextText()->Text(), "1/5") << "each show refreshes the fuel too";
}

TEST_F(CurrencyBarTest, TheFuelBarsPlusButtonOpensThePetrolWindow) {
    // The fuel bar is hidden until a chapter is active, so its button could not be pressed before
    // this.
    OpenChapters();
    EXPECT_TRUE(Press(Fuel()->E_AddGemBtnButton()).Clicked());
    game.RunFrames(2);
    EXPECT_TRUE(Visible<UIGetGas>());
}

TEST_F(CurrencyBarTest, TheAddGemButtonShowsOnlyForAClaimableOfferWithoutCoolDown) {
    GemTradeAdItem& offer = AddOffer();
    struct Case {
        int claims;
        bool timer;
        bool shown;
    };
    for (Case c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}}) {
        // Gives each case its own number in a failure message: 0, 10 and 11.
        SCOPED_TRACE(c.claims * 10 + c.timer);
        // Despite its name the field acts as a count of claims still open: 0 hides the button and
        // 1 shows it.
        offer.claimedRewardTimes = c.claims;
        if (c.timer) GemTradeAdItemSystem::StartTimer(offer);
        else GemTradeAdItemSystem::StopTimer(offer);
        UICurrencyBarSystem::RefreshGem(*Bar());
        EXPECT_EQ(Gems()->E_AddGemBtnButton()->GetNode().ActiveSelf(), c.shown);
    }
}

TEST_F(CurrencyBarTest, TheAddGemButtonFollowsTheOffersCoolDownWithoutAnotherRefresh) {
    GemTradeAdItem& offer = AddOffer();
    // The button must be visible first, or the check after the timer starts would pass without any
    // change.
    ASSERT_TRUE(Gems()->E_AddGemBtnButton()->GetNode().ActiveSelf());
    ASSERT_TRUE(GemTradeAdItemSystem::StartTimer(offer));
    game.RunFrames(1);
    EXPECT_FALSE(Gems()->E_AddGemBtnButton()->GetNode().ActiveSelf()) << "the cool-down started";
    GemTradeAdItemSystem::StopTimer(offer);
    game.RunFrames(1);
    EXPECT_TRUE(Gems()->E_AddGemBtnButton()->GetNode().ActiveSelf()) << "the cool-down ran out";
}

TEST_F(CurrencyBarTest, TheAddGemButtonVibratesAndAsksForTheGemWindow) {
    // One open claim makes the button visible, which the press needs.
    AddOffer().claimedRewardTimes = 1;
    UICurrencyBarSystem::RefreshGem(*Bar());
    // The counters run on from earlier events, so the test compares differences and not totals.
    const size_t before = Vibrations();
    const size_t sounds = ButtonSounds();
    EXPECT_TRUE(Press(Gems()->E_AddGemBtnButton()).Clicked());
    EXPECT_EQ(Vibrations(), before + 1);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    game.RunFrames(2);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(UI(), &UIGetGem::StaticType()));
}

} // namespace
