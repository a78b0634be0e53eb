/*
 * Checks that the decline and close buttons hide the window they were given, by calling OnClose
 * directly and asking whether the window is still visible. A button learns its window from the
 * context it is shown with or handed, and ignores contexts that are not windows. The counting test
 * also listens to the hide event and notes the counter's value at that moment, which reveals the
 * order of the two steps. The listener and the fixture share static fields, and the fixture clears
 * them around the test.
 */
#include "../TestViews.h"

#include "ads/AdComponent.h"
#include "ads/AdInterstitialComponent.h"
#include "blocks/values/WrapCounter.h"
#include "ads/AdTicketComponent.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESNoThanksBtn.h"

using namespace Quarvel;
using namespace uitest;

namespace {

TEST_F(ViewTest, NoThanksCloseHidesTheWindowItWasShownWith) {
    UIWindow* window = ShowNow<UITestA>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Visible<UITestA>());
    ESNoThanksBtn* button = client->AddChild<ESNoThanksBtn>();
    ESNoThanksBtnSystem::ShowWindow(*button, window);
    ESNoThanksBtnSystem::ShowWindow(*button, client->AddChild<ESNoThanksBtn>()); // not a window: kept
    // Without an interstitial counter the count is skipped and the close still happens.
    ESNoThanksBtnSystem::OnClose(*button);
    EXPECT_FALSE(Visible<UITestA>());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// What the no-thanks counter held when a window was hidden.
struct CountAtHide {
    // Static, because the registry creates the event handler by type and the fixture has no way to
    // hand it a pointer.
    static inline AdInterstitialCounterComponent* counter = nullptr;
    static inline std::vector<int> seen;
};
class HideWindowEventReadCount final : public AEvent<HideWindowEvent> {
protected:
    KivTask<> Run(EntityScene&, HideWindowEvent) override {
        // The handler never suspends, so the count is read while the event is being handled and
        // not in a later frame. Without a counter nothing is recorded.
        if (CountAtHide::counter != nullptr) CountAtHide::seen.push_back(AdInterstitialCounterComponentSystem::Count(*CountAtHide::counter));
        co_return;
    }
};

class NoThanksCountTest : public ViewTest {
protected:
    // The base types come first, followed by the ad entities and the systems that act when SetUp
    // creates them. Without the awake system the counter would not receive the limit passed to
    // AddChild.
    void RegisterMore(TypeRegistry& r) override {
        ViewTest::RegisterMore(r);
        r.Entity<AdComponent>();
        r.System<AdComponentSystem::AdComponentDestroySystem>();
        r.Entity<AdTicketComponent>();
        r.Entity<AdInterstitialComponent>();
        r.Entity<AdInterstitialCounterComponent>();
        r.System<AdInterstitialCounterComponentSystem::AdInterstitialCounterComponentAwakeSystem>();
        r.Entity<WrapCounter>();
        r.System<WrapCounterSystem::WrapCounterAwakeSystem>();
        r.Event<HideWindowEventReadCount>();
    }
    void SetUp() override {
        ViewTest::SetUp();
        // Windows hidden in an earlier test may have left values in the static list.
        CountAtHide::seen.clear();
        AdComponent* ads = client->AddComponent<AdComponent>();
        // The button's code finds the ads through this static, so it is set by hand for the
        // component made here.
        AdComponent::Instance = ads;
        auto* interstitial = ads->AddComponent<AdInterstitialComponent>();
        CountAtHide::counter = interstitial->AddChild<AdInterstitialCounterComponent>(int32_t{100});
        interstitial->noThanksAdInterCounterComponent = Ref<AdInterstitialCounterComponent>(CountAtHide::counter);
    }
    void TearDown() override {
        // Cleared before the base teardown: a window hidden from there on finds a null counter and
        // skips the read, instead of following a pointer to a destroyed entity.
        CountAtHide::counter = nullptr;
        CountAtHide::seen.clear();
        ViewTest::TearDown();
    }
};

TEST_F(NoThanksCountTest, OnCloseCountsThePressBeforeTheHide) {
    UIWindow* window = ShowNow<UITestA>();
    ASSERT_NE(window, nullptr);
    ESNoThanksBtn* button = client->AddChild<ESNoThanksBtn>();
    EXPECT_TRUE(ESNoThanksBtnSystem::ShowWindowAsync(*button, window).IsCompleted());
    ESNoThanksBtnSystem::OnClose(*button);
    EXPECT_FALSE(Visible<UITestA>());
    // The single entry of 1 says that one hide took place and that the press had been counted by
    // then. With the steps reversed it would be 0.
    EXPECT_EQ(CountAtHide::seen, std::vector<int>{1});
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(*CountAtHide::counter), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(ViewTest, CloseButtonHidesOnlyTheWindowItWasGiven) {
    UIWindow* window = ShowNow<UITestA>();
    ASSERT_NE(window, nullptr);
    ESCloseBtn* close = client->AddChild<ESCloseBtn>();
    ESCloseBtnSystem::OnClose(*close); // no window yet: nothing is hidden
    EXPECT_TRUE(Visible<UITestA>());
    ESCloseBtnSystem::SetWindow(*close, window);
    // Neither a context that is not a window nor a null one may overwrite the id that was set just
    // before.
    ESCloseBtnSystem::SetWindow(*close, Context("not a window"));
    ESCloseBtnSystem::SetWindow(*close, nullptr);
    EXPECT_EQ(close->windowId, &UITestA::StaticType());
    ESCloseBtnSystem::OnClose(*close);
    EXPECT_FALSE(Visible<UITestA>());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace
