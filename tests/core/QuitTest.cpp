// Quitting while routines wait: every wait ends at the quit, before anything is torn down, and
// the routines behind them stop there instead of running on into the torn-down game.
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/view/ESGarageBtn.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/window/UIRefit.h"
#include "cars/view/UnitView.h"
#include "cars/WorkShopComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/FrameAllocator.h"
#include "core/KivTask.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "platform/Graphics.h"
#include "support/HeadlessGame.h"
#include "tables/Tables.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/widget/ESGoBack.h"
#include "ui/media/TweenWrap.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;
using TestSupport::HeadlessGame;

namespace {

// Game code after a fade: it reads the tables, which the teardown takes away.
KivVoid FadeThenReadTables(Platform::Graphic* graphic, bool* ran) {
    co_await TweenWrap::DoFadeWrap(graphic, 0, 1);
    *ran = true;
    (void)ItemHelper::LoadedTables().TbAudioConfig.MergingSound;
}

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        MergeHelper::ResetCanMergeSet();
        framesBefore = FrameAllocator::LiveBlocks();
        ASSERT_NO_FATAL_FAILURE(Start(game));
    }
    void TearDown() override { MergeHelper::ResetCanMergeSet(); }

    // Boots to the end of the start-up, with the world's income texts still.
    static void Start(HeadlessGame& game) {
        ASSERT_TRUE(game.Boot());
        for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
        ASSERT_TRUE(game.Finished());
        game.StopIdlePayments();
        game.RunFrames(2);
    }
    static UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    // The main screen's garage button, with the workshop gate open.
    static ESGarageBtn& GarageButton() {
        WorkShopComponent& shops = *WorkShopComponentSystem::Of(Current());
        WorkShopComponentSystem::Activate(shops, shops.GetComponent<WrapFeatureComponent>()->DocData().Params.front());
        ESGarageBtn& button = *UIComponentSystem::GetWindow<UIMain>(Windows())->View()->ESGarageBtn();
        ESGarageSpotBtnSystem::Refresh(button);
        return button;
    }
    // The back button of the refit window's bottom sheet.
    static ESGoBack* GoBackButton() {
        UIRefit* refit = UIComponentSystem::GetWindow<UIRefit>(Windows());
        ESBottomSheet* sheet = refit == nullptr ? nullptr : UIRefitSystem::View(*refit)->ESBottomSheet();
        return sheet == nullptr ? nullptr : ESBottomSheetSystem::View(*sheet)->ESGoBack();
    }

    static EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
    static MergeGridComponent& Board() { return *MergeGridComponentSystem::GetMy(Current()); }
    static MergeGrid& Cell(int32_t id) { return *MergeGridComponentSystem::Get(Board(), id); }

    // A part of `itemId` in the empty cell, its widget built.
    void Put(int32_t cellId, int32_t itemId) {
        KivTask<MergeHelper::ItemResult> made = MergeHelper::CreateItem(Ref<MergeGrid>(Cell(cellId)), itemId);
        for (int i = 0; i < 30 && !made.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(made.IsCompleted());
        game.RunFrames(1);
    }
    void ClearBoard() {
        for (const auto& [id, grid] : Board().childDict)
            if (grid->item) MergeHelper::RemoveItem(Current(), id).Coroutine();
        game.RunFrames(1);
    }
    void RunMs(int ms) { game.RunFrames(ms * 60 / 1000 + 1); }

    // The error lines logged since the boot, one a line.
    std::string Errors() {
        std::string text;
        for (const auto& line : game.Log().Lines())
            if (line.level == Platform::LogLevel::Error) text += line.text + "\n";
        return text;
    }
    // Quits and checks that nothing complained and no routine was left waiting.
    void QuitCleanly() {
        game.Shutdown();
        EXPECT_EQ(Errors(), "");
        EXPECT_LE(FrameAllocator::LiveBlocks(), framesBefore) << "a routine still waits after the quit";
    }

    HeadlessGame game;
    size_t framesBefore = 0;
};

TEST_F(QuitTest, QuittingMidMergeLogsNothing) {
    ClearBoard();
    Put(1, 1001);
    Put(2, 1001);
    MergeHelper::OnDrop(Ref<MergeGrid>(Cell(2)), Ref<MergeGrid>(Cell(1))).Coroutine();
    RunMs(100);
    ASSERT_GT(Board().isBusying, 0) << "the merge still plays";
    QuitCleanly();
}

TEST_F(QuitTest, QuittingMidTransitionLogsNothing) {
    struct Moment {
        const char* what;
        bool back;
        int ms;
    };
    const Moment moments[] = {
        {"covering for the workshop", false, 300},
        {"changing to the workshop", false, 820},
        {"revealing the workshop", false, 1300},
        {"covering for the idle world", true, 300},
        {"revealing the idle world", true, 1300},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        if (!game.Running()) {
            ASSERT_NO_FATAL_FAILURE(Start(game));
        }
        ESGarageSpotBtnSystem::OnGarage(GarageButton());
        if (m.back) {
            RunMs(2000);
            ESGoBack* back = GoBackButton();
            ASSERT_NE(back, nullptr);
            ESGoBackSystem::OnGoBack(*back);
        }
        RunMs(m.ms);
        QuitCleanly();
    }
}

TEST_F(QuitTest, QuittingMidAnimationLogsNothing) {
    // The car's speed-up: its first clip, then the loop after a wait on the scaled clock.
    Unit* car = UnitHelper::GetMyCar(Current());
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetComponent<UnitView>(), nullptr);
    UnitViewSystem::SpeedUp(*car->GetComponent<UnitView>());
    // A fade of the main screen, and game code after it.
    UIWindow* main = UIComponentSystem::GetWindow(Windows(), &UIMain::StaticType());
    auto* graphic = main->UITransform()->GetComponentInChildren<Platform::Graphic>();
    ASSERT_NE(graphic, nullptr);
    bool ran = false;
    FadeThenReadTables(graphic, &ran);
    RunMs(100);
    QuitCleanly();
    EXPECT_FALSE(ran);
}

} // namespace
