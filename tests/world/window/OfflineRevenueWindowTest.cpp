// The offline-revenue notice in the booted game: both claims with adverts on and off, a failed
// advert, the focus path while the idle world is hidden, and a second show without allocation.
#include "../WorldUiFixture.h"

#include "blocks/values/NumericHelper.h"
#include "core/EntityEventSystem.h"
#include "core/EventSystemEvents.h"
#include "core/RoleComponent.h"
#include "core/Root.h"
#include "core/TimeInfo.h"
#include "support/AllocationCounter.h"
#include "world/OfflineRevenueComponent.h"
#include "world/window/UIOfflineRevenue.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "core/CurrentScenesComponent.h"

using namespace Quarvel;

namespace {

using O = OfflineRevenueComponentSystem;
using Platform::AdOutcome;
using Platform::Adverts;

// Each test starts with the offline component activated and the last login put 150 s back, so the
// first Focus has a reward to find. The accessors look their entity up at each call and keep no
// pointer, so they can still be used after the game is restarted within a test.
class OfflineRevenueWindowTest : public WorldTest::WorldUiFixture {
protected:
    void SetUp() override {
        WorldUiFixture::SetUp();
        O::Activate(Offline(), 1000);
        // 150 s away: two periods.
        RootScene().GetComponent<RoleComponent>()->lastLoginTime = TimeHelper::ClientNowSeconds() - 150;
        // The expected amount comes from the live income, 30 times for each of the two periods: an
        // income of 10 would give 10 * 30 * 2 = 600. It must be above zero, or a paid claim and an
        // unpaid one would look the same.
        reward = NumericHelper::GetInCome(Client()) * 30 * 2;
        ASSERT_GT(reward, 0);
    }
    static EntityScene& RootScene() { return *Root::Instance()->EntityScene(); }
    static OfflineRevenueComponent& Offline() { return *O::Current(); }
    static World& CurrentWorld() { return *WorldComponentSystem::GetCurrent(*CurrentScenesComponentSystem::CurrentScene(Client())); }
    UIOfflineRevenueViewComponent& View() { return *UIOfflineRevenueSystem::View(*Window<UIOfflineRevenue>()); }
    Platform::Button* PlainButton() { return ESGetBtnSystem::View(*View().ESGetBtn())->E_GetButtonButton(); }
    Platform::Button* AdButton() { return ESAdGetBtnSystem::View(*View().ESAdGetBtn())->E_AdGetButtonButton(); }
    // Publishes the focus event on the root scene, then runs two frames so that what it starts can
    // get to the screen before a test looks for the notice.
    void Focus() {
        EntityEventSystem::Instance()->Publish(RootScene(), AppFocusEvent{true});
        game.RunFrames(2);
    }
    double reward = 0;
};

TEST_F(OfflineRevenueWindowTest, TheNoticeShowsTheAmountAndBothButtonsWithAdverts) {
    Adverts::Instance().SetAvailable(true);
    Focus();
    ASSERT_TRUE(Visible<UIOfflineRevenue>());
    // The cast drops any fraction, so a reward of 600.7 is expected to read "600".
    EXPECT_EQ(View().E_MoneyTextText()->Text(), std::to_string(static_cast<int64_t>(reward)));
    EXPECT_TRUE(Shown(AdButton()));
    EXPECT_TRUE(Shown(PlainButton()));
    EXPECT_EQ(ESAdGetBtnSystem::View(*View().ESAdGetBtn())->E_x3TextText()->Text(), "x3");
}

TEST_F(OfflineRevenueWindowTest, EachClaimPaysItsAmountOnceAndCloses) {
    struct Case {
        const char* name;
        bool ready;   // the device has an advert to show
        bool removed; // all adverts removed
        bool byAdvert;
        double factor; // 0: nothing paid, the notice stays
    };
    // With adverts in the game the plain button pays once and a watched advert three times. With
    // adverts removed the plain button pays the threefold amount itself, whether or not the device
    // has an advert ready.
    const std::vector<Case> cases = {
        {"plain, advert ready", true, false, false, 1},    {"advert", true, false, true, 3},
        {"plain, no advert ready", false, false, false, 1}, {"advert, none ready", false, false, true, 0},
        {"plain, adverts removed", true, true, false, 3},   {"plain, removed, none ready", false, true, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adverts::Instance().SetAvailable(c.ready);
        Adverts::Instance().ScriptNext(AdOutcome::Watched, 1);
        AdComponent::Instance->isRemoveAll = c.removed;
        // The "advert, none ready" case leaves its reward cached. Clearing it here, and setting
        // the login back again, gives each case the same two periods to earn.
        Offline().cacheRewardValue = 0;
        RootScene().GetComponent<RoleComponent>()->lastLoginTime = TimeHelper::ClientNowSeconds() - 150;
        Focus();
        ASSERT_TRUE(Visible<UIOfflineRevenue>());
        EXPECT_EQ(Shown(AdButton()), !c.removed) << "the advert button goes only with the adverts";
        // Read after the notice is open, so the difference below is the claim alone.
        const double before = NumericHelper::GetMoney(Client());
        ASSERT_TRUE(Press(c.byAdvert ? AdButton() : PlainButton()));
        game.RunFrames(2);
        EXPECT_EQ(NumericHelper::GetMoney(Client()), before + c.factor * reward);
        // A paid claim empties the cache; an unpaid one keeps the full amount for another try.
        EXPECT_EQ(Offline().cacheRewardValue, c.factor == 0 ? reward : 0);
        EXPECT_EQ(Visible<UIOfflineRevenue>(), c.factor == 0);
        // Only the unpaid case is still open here. It is hidden so that the next case's Focus has
        // to show the notice itself.
        if (Visible<UIOfflineRevenue>()) UIComponentSystem::HideWindow(Windows(), &UIOfflineRevenue::StaticType());
    }
}

// Here an advert is available and starts, but ends as failed. The money, the cached reward and the
// open notice must all be as they were before the press.
TEST_F(OfflineRevenueWindowTest, AFailedAdvertPaysNothingAndKeepsTheNotice) {
    Adverts::Instance().SetAvailable(true);
    Adverts::Instance().ScriptNext(AdOutcome::Failed, 1);
    Focus();
    const double before = NumericHelper::GetMoney(Client());
    ASSERT_TRUE(Press(AdButton()));
    game.RunFrames(2);
    EXPECT_EQ(NumericHelper::GetMoney(Client()), before);
    EXPECT_EQ(Offline().cacheRewardValue, reward);
    EXPECT_TRUE(Visible<UIOfflineRevenue>());
}

TEST_F(OfflineRevenueWindowTest, FocusWithTheWorldHiddenCachesAndShowsNothing) {
    WorldSystem::Hide(CurrentWorld());
    Focus();
    EXPECT_FALSE(Visible<UIOfflineRevenue>());
    EXPECT_EQ(Offline().cacheRewardValue, reward);
    // The reward is already cached at this second focus, and it must not be added again: the
    // amount is still one reward, not two, when the world is back and the notice shows.
    Focus();
    EXPECT_FALSE(Visible<UIOfflineRevenue>());
    WorldSystem::Show(CurrentWorld());
    Focus();
    EXPECT_TRUE(Visible<UIOfflineRevenue>());
    EXPECT_EQ(Offline().cacheRewardValue, reward);
}

TEST_F(OfflineRevenueWindowTest, AnUntakenRewardIsOfferedAgainAtTheNextStart) {
    Focus();
    ASSERT_TRUE(Visible<UIOfflineRevenue>());
    ASSERT_TRUE(game.Restart()); // killed with the notice open: the reward waits in the save
    game.RunFrames(2);
    AddAdverts();
    ASSERT_TRUE(Visible<UIOfflineRevenue>()) << "shown by the start itself";
    EXPECT_EQ(Offline().cacheRewardValue, reward);
    EXPECT_EQ(View().E_MoneyTextText()->Text(), std::to_string(static_cast<int64_t>(reward)));
    const double before = NumericHelper::GetMoney(Client());
    // No frame runs between the press and the check, so the plain claim has to pay within the
    // press itself.
    ASSERT_TRUE(Press(PlainButton()));
    EXPECT_EQ(NumericHelper::GetMoney(Client()), before + reward) << "no advert ready is no removal: the plain amount";
}

TEST_F(OfflineRevenueWindowTest, TheSecondShowAllocatesNothing) {
    // Two full rounds of show and hide come first, so that whatever is built once and then reused
    // exists before the counter starts.
    Show<UIOfflineRevenue>();
    UIComponentSystem::HideWindow(Windows(), &UIOfflineRevenue::StaticType());
    Show<UIOfflineRevenue>();
    UIComponentSystem::HideWindow(Windows(), &UIOfflineRevenue::StaticType());
    TestSupport::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
        // The shows are made directly on the UI component, with no frames run in between, so the
        // count covers just the show, its task and the hide.
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIOfflineRevenue>(Ref<UIComponent>(Windows()));
        UIComponentSystem::HideWindow(Windows(), &UIOfflineRevenue::StaticType());
    }
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace
