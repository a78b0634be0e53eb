// The two transitions between the idle world and the workshop, and what a broken step leaves
// behind: the main screen's garage button into the workshop, the refit window's way back.
// Whatever step fails, the player ends up in the idle world with nothing covering it.
#include "RefitTestSupport.h"

#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/view/ESGarageBtn.h"
#include "cars/window/UIRefit.h"
#include "merge/window/UIMerge.h"
#include "platform/PointerRouter.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/widget/ESGoBack.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"
#include "world/window/UIMain.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;
using RefitTest::RefitFixture;

namespace {

class WorkShopTransitionTest : public RefitFixture {
protected:
    void SetUp() override {
        RefitFixture::SetUp();
        for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
        ASSERT_TRUE(game.Finished());
        game.StopIdlePayments();
        WorkShopComponent& shops = *WorkShopComponentSystem::Of(Current());
        const int32_t threshold = shops.GetComponent<WrapFeatureComponent>()->DocData().Params.front();
        ASSERT_TRUE(WorkShopComponentSystem::Activate(shops, threshold));
        ESGarageSpotBtnSystem::Refresh(*GarageButton());
        game.RunFrames(2);
    }

    UIComponent& UI() { return *Client().GetComponent<UIComponent>(); }
    template <class W>
    bool Visible() {
        return UIComponentSystem::IsWindowInVisible(UI(), &W::StaticType());
    }
    // A window that cannot be shown any more, as with a broken template.
    template <class W>
    void Break() {
        UIComponentSystem::CloseWindow(UI(), &W::StaticType());
        UI().windowIdPaths.Remove(&W::StaticType());
    }
    ESGarageBtn* GarageButton() {
        UIMain* main = UIComponentSystem::GetWindow<UIMain>(UI());
        return main == nullptr ? nullptr : main->View()->ESGarageBtn();
    }
    Platform::Node* GarageButtonNode() { return &ESGarageSpotBtnSystem::View(*GarageButton())->E_GarageButtonButton()->GetNode(); }
    Platform::Node* GoBackNode() {
        UIRefit* refit = UIComponentSystem::GetWindow<UIRefit>(UI());
        ESBottomSheet* sheet = refit == nullptr ? nullptr : UIRefitSystem::View(*refit)->ESBottomSheet();
        ESGoBack* back = sheet == nullptr ? nullptr : ESBottomSheetSystem::View(*sheet)->ESGoBack();
        return back == nullptr ? nullptr : &ESGoBackSystem::View(*back)->E_GoBackButtonButton()->GetNode();
    }
    // A tap on the node, then both transitions' worth of frames.
    Platform::PressResult PressAndWait(Platform::Node* node) {
        Platform::PressResult result = game.Host().Pointers().Press(node);
        game.RunFrames(150);
        return result;
    }
    // A touch at the node's centre reaches it: nothing lies on top.
    bool Reachable(Platform::Node* node) {
        Platform::PointerRouter& pointers = game.Host().Pointers();
        for (Platform::Node* n = pointers.TopmostAt(pointers.ScreenPointOf(*node)); n != nullptr; n = n->Parent())
            if (n == node) return true;
        return false;
    }
    bool WorldShown() { return WorldComponentSystem::GetCurrent(Current())->isShow; }
    bool WorkShopShown() { return WorkShopComponentSystem::GetCurrent(*WorkShopComponentSystem::Of(Current()))->isShow; }
    // The idle world, shown and uncovered.
    void ExpectIdleWorld() {
        EXPECT_TRUE(WorldShown());
        EXPECT_FALSE(WorkShopShown());
        EXPECT_FALSE(Visible<UIRefit>());
        EXPECT_TRUE(Visible<UIMerge>());
        EXPECT_TRUE(Visible<UICurrencyBar>());
        EXPECT_FALSE(Visible<UIGameLoading>());
        UIWindow* loading = UIComponentSystem::GetWindow(UI(), &UIGameLoading::StaticType());
        ASSERT_NE(loading, nullptr);
        EXPECT_FALSE(loading->UITransform()->ActiveInHierarchy()) << "the transition window covers the screen";
    }
};

TEST_F(WorkShopTransitionTest, IntoTheWorkShopAndBack) {
    ASSERT_TRUE(PressAndWait(GarageButtonNode()).Clicked());
    EXPECT_FALSE(WorldShown());
    EXPECT_TRUE(WorkShopShown());
    EXPECT_TRUE(Visible<UIRefit>());
    EXPECT_FALSE(Visible<UIMain>());
    EXPECT_FALSE(Visible<UIGameLoading>());
    ASSERT_TRUE(PressAndWait(GoBackNode()).Clicked());
    ExpectIdleWorld();
    EXPECT_TRUE(Visible<UIMain>());
    EXPECT_TRUE(Reachable(GarageButtonNode()));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(WorkShopTransitionTest, ABrokenStepOnTheWayInLeavesTheIdleWorldShownAndTouchable) {
    Break<UIRefit>(); // fails after the main screen, the board and the world were hidden
    ASSERT_TRUE(PressAndWait(GarageButtonNode()).Clicked());
    ExpectIdleWorld();
    EXPECT_TRUE(Visible<UIMain>());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "window not registered: UIRefit"), 1);
    // The way in can be tried again at once.
    EXPECT_TRUE(Reachable(GarageButtonNode()));
    EXPECT_TRUE(PressAndWait(GarageButtonNode()).Clicked());
    ExpectIdleWorld();
}

TEST_F(WorkShopTransitionTest, ABrokenStepOnTheWayBackLeavesTheIdleWorldShownAndTouchable) {
    ASSERT_TRUE(PressAndWait(GarageButtonNode()).Clicked());
    ASSERT_TRUE(Visible<UIRefit>());
    Break<UIMain>(); // fails after the world came back
    ASSERT_TRUE(PressAndWait(GoBackNode()).Clicked());
    ExpectIdleWorld();
    EXPECT_GE(game.Log().Count(Platform::LogLevel::Error, "window not registered: UIMain"), 1);
    UIWindow* board = UIComponentSystem::GetWindow(UI(), &UIMerge::StaticType());
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Reachable(board->UITransform()->Find("Panel/EG_Down/ES_ForgingBtn")));
}

} // namespace
