// Ad tickets on the running game: rewards with a multiplier, the count's bounds, the currency
// bar's counter, the removal flags and the events they publish.
#include "AdsFixture.h"

#include "ads/AdInterstitialComponent.h"
#include "ads/view/ESAdTicketBar.h"
#include "blocks/rewards/RewardHelper.h"
#include "core/AEvent.h"
#include "core/CodeLoader.h"
#include "core/StartupServices.h"
#include "core/TypeRegistry.h"
#include "tables/Tables.h"
#include "ui/window/UICurrencyBar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// The probes have no link to the running test, so they write to this one list. It outlives a
// single test, which is why each SetUp clears it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Adds one word for each refresh heard. The tests read the list straight after the publishing
// call, so the handler must write before it awaits anything.
class TicketProbe final : public AEvent<AdTicketRefreshEvent> {
protected:
    KivTask<> Run(EntityScene&, AdTicketRefreshEvent) override {
        Heard().push_back("tickets");
        co_return;
    }
};
class RemoveProbe final : public AEvent<RemoveAdEvent> {
protected:
    KivTask<> Run(EntityScene&, RemoveAdEvent) override {
        Heard().push_back("remove");
        co_return;
    }
};
class EnableProbe final : public AEvent<EnableAdEvent> {
protected:
    KivTask<> Run(EntityScene&, EnableAdEvent) override {
        Heard().push_back("enable");
        co_return;
    }
};

// A plain function, because the list of registrations takes its address; it makes the three probes
// known to the game like any other event handler.
void RegisterProbes(TypeRegistry& r) {
    r.Event<TicketProbe>();
    r.Event<RemoveProbe>();
    r.Event<EnableProbe>();
}

class AdTicketsTest : public AdsTest::AdsFixture {
protected:
    void SetUp() override {
        Heard().clear();
        // The hook has to be in place before AdsFixture::SetUp() boots the game. It extends the
        // current list of registrations and does not replace it, so the game's own types are still
        // registered.
        beforeBoot = [](Platform::Host&) {
            std::vector<CodeLoader::Registration> registrations = CodeLoader::Registrations();
            registrations.push_back(&RegisterProbes);
            CodeLoader::SetRegistrations(registrations);
        };
        AdsFixture::SetUp();
        // Drops what the boot itself published, so that a test sees only its own events.
        Heard().clear();
    }
    // Walks from the window to its view, then to the ticket bar and that bar's view, and gives
    // nullptr at the first missing link. Nothing is kept between calls, so it can be asked before
    // the bar exists and again after it opens.
    static ESAdTicketBarViewComponent* Bar() {
        UICurrencyBar* bar = UICurrencyBarSystem::Find(Client());
        UICurrencyBarViewComponent* view = bar == nullptr ? nullptr : bar->View();
        ESAdTicketBar* tickets = view == nullptr ? nullptr : view->ESAdTicketBar();
        return tickets == nullptr ? nullptr : ESAdTicketBarSystem::View(*tickets);
    }
    // False for a missing bar as well as for a hidden one; a test that means hidden has to check
    // Bar() first.
    static bool BarShown() { return Bar() != nullptr && Bar()->uiTransform && Bar()->uiTransform->ActiveSelf(); }
    // The "?" stands for a missing bar or text. It equals none of the expected counts, so a
    // comparison fails with something readable and no null pointer is followed.
    static std::string BarText() {
        ESTextWithShadow* text = Bar() == nullptr ? nullptr : Bar()->ESTextWithShadow();
        ESTextWithShadowViewComponent* view = text == nullptr ? nullptr : ESTextWithShadowSystem::View(*text);
        return view == nullptr || view->E_TextText() == nullptr ? "?" : view->E_TextText()->Text();
    }
    static DocReward TicketRow(int32_t count) {
        DocReward row;
        row.Id = 1;
        row.Type = ERewardType::AdTicket;
        row.Count = count;
        return row;
    }
};

// The product is cut, not rounded: 2 x 1.5 adds 3, while 2 x 0.4 is 0.8 and adds 0. Starting from
// 10 shows that the reward is added to what is held.
TEST_F(AdTicketsTest, ARewardRowAddsItsCountTimesTheMultiplierCutToAWholeNumber) {
    struct Case {
        int32_t count;
        float multiplier;
        int32_t added;
    };
    for (const Case& c : {Case{2, 1.5f, 3}, Case{2, 0.4f, 0}, Case{3, 1.0f, 3}, Case{5, 0.0f, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.multiplier));
        AdTicketComponentSystem::SetAdTicket(*tickets, 10);
        // Cleared after the count is set, so that the one event expected below is the reward's
        // own.
        Heard().clear();
        EXPECT_TRUE(RewardHelper::GetReward(Client(), TicketRow(c.count), c.multiplier));
        EXPECT_EQ(tickets->count, 10 + c.added);
        EXPECT_EQ(Heard(), (std::vector<std::string>{"tickets"})) << "the refresh is published even for none";
    }
}

TEST_F(AdTicketsTest, TheCountStaysWithinZeroAndTheLargestInt) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    // One below the largest value, so adding 5 would overflow a 32-bit sum; the count has to stop
    // at 2147483647. The next call adds the largest value to itself, the widest overflow two such
    // numbers can give.
    AdTicketComponentSystem::SetAdTicket(*tickets, most - 1);
    AdTicketComponentSystem::AddAdTicket(*tickets, 5);
    EXPECT_EQ(tickets->count, most);
    AdTicketComponentSystem::AddAdTicket(*tickets, most);
    EXPECT_EQ(tickets->count, most);
    AdTicketComponentSystem::SetAdTicket(*tickets, 1);
    EXPECT_TRUE(AdTicketComponentSystem::UseAdTicket(*tickets));
    EXPECT_FALSE(AdTicketComponentSystem::UseAdTicket(*tickets)) << "none held: nothing spent";
    EXPECT_EQ(tickets->count, 0);
    // A negative count is stored as 0, and a negative addition at 0 does not go below it.
    AdTicketComponentSystem::SetAdTicket(*tickets, -4);
    EXPECT_EQ(tickets->count, 0);
    AdTicketComponentSystem::AddAdTicket(*tickets, -4);
    EXPECT_EQ(tickets->count, 0);
}

TEST_F(AdTicketsTest, TheCurrencyBarShowsTheCountWhileTicketsAreHeld) {
    // Without this a missing bar would pass the next check, since BarShown() is false for it too.
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FALSE(BarShown()) << "a fresh save holds none";
    struct Case {
        int32_t count;
        bool shown;
        const char* text;
    };
    // 999 is written in full and 12000 as 12K. Zero comes last so that the bar has to go from
    // shown to hidden; its text is then not compared, hence the null.
    for (const Case& c : {Case{1, true, "1"}, Case{999, true, "999"}, Case{12000, true, "12K"}, Case{0, false, nullptr}}) {
        SCOPED_TRACE(c.count);
        AdTicketComponentSystem::SetAdTicket(*tickets, c.count);
        EXPECT_EQ(BarShown(), c.shown);
        if (c.text != nullptr) {
            EXPECT_EQ(BarText(), c.text);
        }
    }
    // A spent ticket hides the counter again.
    AdTicketComponentSystem::SetAdTicket(*tickets, 1);
    // Makes sure the bar is visible beforehand, so the final check proves a change.
    ASSERT_TRUE(BarShown());
    EXPECT_TRUE(Ask());
    EXPECT_FALSE(BarShown());
}

// A game whose start-up leaves the currency bar out, until the test opens it.
class AdTicketsWithoutBarTest : public AdTicketsTest {
protected:
    // Calls AdsFixture::SetUp() directly, because the parent's SetUp() would put its own hook in
    // place of this one. This start therefore does not add the probes either.
    void SetUp() override {
        Heard().clear();
        beforeBoot = [](Platform::Host&) { StartupServices::Instance().ShowCurrencyBar = nullptr; };
        AdsFixture::SetUp();
    }
};

// Without the bar a change shows nowhere; the bar shows the count when it opens.
TEST_F(AdTicketsWithoutBarTest, ABarBuiltLaterShowsTheCount) {
    // Confirms that the start-up really left the window out, without which the rest would prove
    // nothing.
    ASSERT_EQ(UIComponentSystem::GetWindow(Windows(), &UICurrencyBar::StaticType()), nullptr);
    AdTicketComponentSystem::SetAdTicket(*tickets, 7);
    game.RunFrames(1);
    EXPECT_EQ(UIComponentSystem::GetWindow(Windows(), &UICurrencyBar::StaticType()), nullptr) << "not made for it";
    // Started without waiting for it; the frames run below carry the opening on.
    UIComponentSystem::ShowWindow<UICurrencyBar>(Ref<UIComponent>(Windows())).Coroutine();
    // Stops as soon as the bar is visible. After 30 frames it gives up, so a bar that never opens
    // fails the check below and does not hang the test.
    for (int i = 0; i < 30 && !BarShown(); ++i) game.RunFrames(1);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarText(), "7");
}

// The steps build on one another. A plain removal can be ended again, a permanent one sets both
// flags and makes EnableInterstitialAd() do nothing, and the removal of all adverts comes last
// because it also turns off the rewarded ones that the earlier steps expect to stay.
TEST_F(AdTicketsTest, RemovalsSetTheirFlagsAndPublishAndThePermanentOnesStay) {
    EXPECT_TRUE(AdComponentSystem::IsInterstitialAdEnable(*ad));
    AdComponentSystem::RemoveInterstitialAd(*ad);
    EXPECT_FALSE(AdComponentSystem::IsInterstitialAdEnable(*ad));
    EXPECT_TRUE(AdComponentSystem::IsAdEnable(*ad)) << "rewarded adverts stay";
    AdComponentSystem::EnableInterstitialAd(*ad);
    EXPECT_TRUE(AdComponentSystem::IsInterstitialAdEnable(*ad));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"remove", "enable"}));

    Heard().clear();
    AdComponentSystem::RemoveInterstitialAdPermanently(*ad);
    EXPECT_TRUE(ad->isRemoveInterstitial);
    EXPECT_TRUE(ad->isRemoveInterstitialPermanently);
    AdComponentSystem::EnableInterstitialAd(*ad);
    EXPECT_TRUE(ad->isRemoveInterstitial) << "a permanent removal is not ended";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"remove"})) << "and nothing is published";
    EXPECT_TRUE(AdComponentSystem::IsAdEnable(*ad));

    Heard().clear();
    AdComponentSystem::RemoveAllAds(*ad);
    EXPECT_FALSE(AdComponentSystem::IsAdEnable(*ad));
    EXPECT_FALSE(AdComponentSystem::IsInterstitialAdEnable(*ad));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"remove"}));
    // The interstitial component can still be reached after all adverts are removed; the removal
    // does not take it off its parent.
    EXPECT_EQ(AdComponentSystem::GetAdInterstitial(*ad), ad->GetComponent<AdInterstitialComponent>());
}

} // namespace
