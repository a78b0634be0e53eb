// The gift window: its buttons by adverts and advert reward, what each claim pays and flies, the
// cell's mark until a claim, an advert not shown, and the count-down widget's text.
#include "FlyingFixture.h"

#include "ads/AdComponent.h"
#include "ads/view/ESFlyingObjectTimer.h"
#include "ads/window/UIFlyingObject.h"
#include "blocks/values/NumericHelper.h"
#include "merge/MergeGridComponent.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "ui/window/UIComponent.h"

#include <cmath>

using namespace Quarvel;
using namespace FlyingTest;
using W = UIFlyingObjectSystem;
using Kind = EFlyingObjectType;

namespace {

// Each window test puts a gift's box on an empty board cell, opens the window on that cell and
// calls the button handlers directly. The outcome is read in three places: the player's balance,
// the box mark on the cell and whether the window is visible. A paid claim changes all three, a
// plain hide just the last. Adverts and analytics are shared singletons, so the fixture resets
// them around the booted game.
class FlyingObjectWindowTest : public FlyingFixture {
public:
    void SetUp() override {
        // Cleared before the boot, so the game starts with no advert setting or event left by an
        // earlier test.
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
        FlyingFixture::SetUp();
    }
    void TearDown() override {
        FlyingFixture::TearDown();
        Platform::Adverts::Instance().Reset();
    }
    UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    MergeGridComponent& Board() { return *MergeGridComponentSystem::GetMy(Current()); }
    // The gift's box on the first empty cell and the window opened on it.
    UIFlyingObject& Open(Kind kind, MergeGrid** cellOut = nullptr) {
        auto [found, cell] = MergeGridComponentSystem::GetEmptyGrid(Board());
        // A throw, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        if (!found) throw std::logic_error("no empty cell");
        FlyingObject& gift = Gift(kind);
        GridSystem::PutBox(*cell, gift.configId);
        W::Open(Client(), gift, cell);
        game.RunFrames(5);
        if (cellOut != nullptr) *cellOut = cell;
        return *UIComponentSystem::GetWindow<UIFlyingObject>(Windows());
    }
    bool Shown() { return UIComponentSystem::IsWindowInVisible(Windows(), &UIFlyingObject::StaticType()); }
    // A button without a view or transform counts as hidden. ActiveSelf is the node's own flag, so
    // a hidden parent does not change the answer.
    static bool Active(UIViewComponent* view) { return view != nullptr && view->uiTransform && view->uiTransform->ActiveSelf(); }
    double Money() { return NumericHelper::GetMoney(Current()); }
    int32_t Gems() { return NumericHelper::GetGem(Current()); }
};

struct ButtonCase {
    bool adsOn;
    bool hasRewardValue;
    bool get;
    bool ad;
};

TEST_F(FlyingObjectWindowTest, AdvertsAndTheAdvertRewardPickTheButtons) {
    // The advert button needs both adverts on and an advert reward; in the other three cases the
    // get button takes its place. The no-thanks button goes with the advert one, so c.ad is
    // checked for both.
    const ButtonCase cases[] = {{true, true, false, true}, {true, false, true, false}, {false, true, true, false}, {false, false, true, false}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.adsOn) + " " + std::to_string(c.hasRewardValue));
        // The advert amount stays 300 even when the flag is false, so it is the flag and not the
        // amount that decides.
        Fresh({Row(Kind::NormalChest, 60, 300, true, c.hasRewardValue)});
        AdComponent::Instance->isRemoveAll = !c.adsOn;
        UIFlyingObject& window = Open(Kind::NormalChest);
        ASSERT_TRUE(Shown());
        UIFlyingObjectViewComponent& view = *W::View(window);
        EXPECT_EQ(Active(ESGetBtnSystem::View(*view.ESGetBtn())), c.get);
        EXPECT_EQ(Active(ESAdGetBtnSystem::View(*view.ESAdGetBtn())), c.ad);
        EXPECT_EQ(Active(ESNoThanksBtnSystem::View(*view.ESNoThanksBtn())), c.ad);
        UIComponentSystem::HideWindow(Windows(), &UIFlyingObject::StaticType());
        AdComponent::Instance->isRemoveAll = false;
    }
}

TEST_F(FlyingObjectWindowTest, TheWindowShowsTheGiftsArtTitleAndAmount) {
    UIFlyingObject& window = Open(Kind::GemChest);
    UIFlyingObjectViewComponent& view = *W::View(window);
    const Platform::Node& arts = view.EG_UIIdex()->GetNode();
    ASSERT_EQ(arts.ChildCount(), 5u);
    // Of the five pictures just one is on: the gem chest has id 4 and its picture is child 3.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(arts.Child(i)->ActiveSelf(), i == 3) << i;
    EXPECT_NE(view.E_MoneyTextText()->Text().find("5"), std::string::npos);
    EXPECT_TRUE(view.EG_RewardBg()->GetNode().ActiveSelf());
    UIComponentSystem::HideWindow(Windows(), &UIFlyingObject::StaticType());
    UIFlyingObject& parts = Open(Kind::PartsChest);
    EXPECT_FALSE(W::View(parts)->EG_RewardBg()->GetNode().ActiveSelf()) << "no amount for parts";
}

TEST_F(FlyingObjectWindowTest, APlainClaimPaysItsAmountTakesTheMarkAndRestartsTheWait) {
    Fresh({Row(Kind::GemChest, 3, 20)});
    Unlock();
    Seconds(120.5); // the gift is out; the wait is stopped
    // Without this the last check would also pass with a timer that had never stopped.
    ASSERT_FALSE(WrapRepeatedTimerSystem::HasTimer(*Gifts().reappearTimer));
    MergeGrid* cell = nullptr;
    UIFlyingObject& window = Open(Kind::GemChest, &cell);
    EXPECT_EQ(cell->boxGiftId, 4) << "marked while open";
    const int32_t gems = Gems();
    // No thanks declines the advert, not the gift: it pays the plain 3 of the row, not the
    // advert's 20.
    W::OnNoThanks(window);
    EXPECT_EQ(Gems() - gems, 3);
    EXPECT_FALSE(cell->HasBox());
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*Gifts().reappearTimer));
}

TEST_F(FlyingObjectWindowTest, GetOnARowWithoutAPlainRewardClosesWithoutPayingAndTakesTheBox) {
    Fresh({Row(Kind::NormalChestAd, 0, 600, false, true)});
    AdComponent::Instance->isRemoveAll = true; // only the get button
    MergeGrid* cell = nullptr;
    UIFlyingObject& window = Open(Kind::NormalChestAd, &cell);
    const double money = Money();
    // The row's 600 belongs to the advert, so this pays nothing, yet it still clears the cell like
    // any claim.
    W::OnGet(window);
    EXPECT_EQ(Money(), money);
    EXPECT_FALSE(cell->HasBox());
    EXPECT_FALSE(Shown());
}

TEST_F(FlyingObjectWindowTest, AWindowHiddenAnotherWayLeavesTheBoxOnItsCell) {
    MergeGrid* cell = nullptr;
    Open(Kind::NormalChest, &cell);
    // Hiding goes round the claim handlers, and taking the box is their work, so the mark stays.
    UIComponentSystem::HideWindow(Windows(), &UIFlyingObject::StaticType());
    game.RunFrames(5);
    EXPECT_EQ(cell->boxGiftId, 1);
}

TEST_F(FlyingObjectWindowTest, AnAdvertClaimPaysTheAdvertAmountAndSendsItsAnalytics) {
    Fresh({Row(Kind::GemChest, 3, 20)});
    Platform::Adverts::Instance().SetAvailable(true);
    MergeGrid* cell = nullptr;
    UIFlyingObject& window = Open(Kind::GemChest, &cell);
    const int32_t gems = Gems();
    W::OnAd(window);
    game.RunFrames(10);
    EXPECT_EQ(Gems() - gems, 20);
    EXPECT_FALSE(cell->HasBox());
    EXPECT_FALSE(Shown());
    int sent = 0;
    for (const Platform::Analytics::Event& e : Platform::Analytics::Instance().Events()) {
        if (e.name.find("flying_object_ad") == std::string::npos) continue;
        ++sent;
        EXPECT_EQ(e.parameters, (std::vector<std::string>{"4", "4"})) << "row id and kind";
    }
    // The count fails both on a missing event, where the loop above checks nothing, and on a
    // double one.
    EXPECT_EQ(sent, 1);
}

TEST_F(FlyingObjectWindowTest, NoAdvertLeavesTheWindowOpenAndThePaymentUndone) {
    Fresh({Row(Kind::GemChest, 3, 20)});
    Platform::Adverts::Instance().SetAvailable(false);
    MergeGrid* cell = nullptr;
    UIFlyingObject& window = Open(Kind::GemChest, &cell);
    const int32_t gems = Gems();
    W::OnAd(window);
    // The same ten frames as a successful advert gets, so a late payment or close would show.
    game.RunFrames(10);
    EXPECT_EQ(Gems(), gems);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(cell->boxGiftId, 4);
}

TEST(FlyingObjectTimerTextTest, TheCountDownKeepsItsHours) {
    // The input is in milliseconds: 3661 s is 3600 + 60 + 1, one of each unit.
    EXPECT_EQ(ESFlyingObjectTimerSystem::TimeText(3'661'000), "01:01:01");
    EXPECT_EQ(ESFlyingObjectTimerSystem::TimeText(59'000), "00:00:59");
    // A time already past is shown as zero, not with a minus sign.
    EXPECT_EQ(ESFlyingObjectTimerSystem::TimeText(-5), "00:00:00");
}

} // namespace
