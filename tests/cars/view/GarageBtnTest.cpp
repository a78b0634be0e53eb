// The workshop button of the main screen: hidden while the gate is closed, a finger until the
// first press, presses ignored while dragging or while the board is busy, and the press that
// leaves the idle world for the workshop with the refit window on Global.
#include "../RefitTestSupport.h"

#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/view/ESGarageBtn.h"
#include "cars/window/UIRefit.h"
#include "merge/MergeGridComponent.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/UIViewAttribute.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using RefitTest::RefitFixture;

namespace {

class GarageBtnTest : public RefitFixture {
protected:
    void SetUp() override {
        RefitFixture::SetUp();
        auto& store = game.Host().Assets();
        auto* tmpl = store.Load<Platform::Template>(WidgetTemplatePath(ESGarageBtn::StaticType()));
        ASSERT_NE(tmpl, nullptr);
        auto* ui = Client().GetComponent<UIComponent>();
        Platform::Node* node = store.Instantiate(*tmpl, UIComponentSystem::GetTargetRoot(*ui, UIWindowType::Normal));
        button = Client().AddChild<ESGarageBtn>();
        button->AddComponent<ESGarageBtnViewComponent>(node);
        ESGarageSpotBtnSystem::RegisterUIEvent(*button);
    }
    void TearDown() override {
        DragDropComponentSystem::SetOnDrag(false);
        RefitFixture::TearDown();
    }
    WorkShopComponent& Shops() { return *WorkShopComponentSystem::Of(Current()); }
    void OpenGate() {
        const int32_t threshold = Shops().GetComponent<WrapFeatureComponent>()->DocData().Params.front();
        ASSERT_TRUE(WorkShopComponentSystem::Activate(Shops(), threshold));
    }
    bool Finger() { return button->beginnerGuideFingerView && !button->beginnerGuideFingerView->IsDisposed(); }
    Platform::Button* Press() { return ESGarageSpotBtnSystem::View(*button)->E_GarageButtonButton(); }
    World& CurrentWorld() { return *WorldComponentSystem::GetCurrent(Current()); }
    UIRefit* Refit() { return UIComponentSystem::GetWindow<UIRefit>(*Client().GetComponent<UIComponent>()); }

    ESGarageBtn* button = nullptr;
};

TEST_F(GarageBtnTest, TheGateShowsTheButtonAndTheFirstPressEntersTheWorkshopOnGlobal) {
    ESGarageSpotBtnSystem::Refresh(*button);
    game.RunFrames(2);
    EXPECT_FALSE(Shown(button));
    EXPECT_FALSE(Finger());
    OpenGate();
    ESGarageSpotBtnSystem::Refresh(*button);
    game.RunFrames(2);
    EXPECT_TRUE(Shown(button));
    EXPECT_TRUE(Finger());
    // Ignored while a part is dragged or the board is busy.
    DragDropComponentSystem::SetOnDrag(true);
    ASSERT_TRUE(RefitFixture::Press(game, Press()));
    DragDropComponentSystem::SetOnDrag(false);
    Player().GetComponent<MergeGridComponent>()->isBusying = 1;
    ASSERT_TRUE(RefitFixture::Press(game, Press()));
    Player().GetComponent<MergeGridComponent>()->isBusying = 0;
    game.RunFrames(5);
    EXPECT_FALSE(Flag(GameStatsType::HasEnterGarage));
    EXPECT_TRUE(Finger());
    EXPECT_EQ(Refit(), nullptr);
    // The press: through both transitions into the workshop.
    ASSERT_TRUE(RefitFixture::Press(game, Press()));
    game.RunFrames(150);
    EXPECT_TRUE(Flag(GameStatsType::HasEnterGarage));
    EXPECT_FALSE(Finger());
    EXPECT_FALSE(CurrentWorld().isShow);
    ASSERT_NE(Refit(), nullptr);
    EXPECT_TRUE(Refit()->isShow);
    EXPECT_EQ(Refit()->equipmentType, EquipStorePageType::Global);
    EXPECT_TRUE(WorkShopComponentSystem::GetCurrent(Shops())->isShow);
    // Later refreshes never bring the finger back.
    ESGarageSpotBtnSystem::Refresh(*button);
    game.RunFrames(2);
    EXPECT_FALSE(Finger());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
