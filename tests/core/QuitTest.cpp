// Quitting while routines wait: every wait ends at the quit, before anything is torn down, and
// the routines behind them stop there instead of running on into the torn-down game.
#include "blocks/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/FrameAllocator.h"
#include "core/KivTask.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;
using TestSupport::HeadlessGame;

namespace {

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        MergeHelper::ResetCanMergeSet();
        ASSERT_TRUE(game.Boot());
        for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
        ASSERT_TRUE(game.Finished());
        game.StopIdlePayments();
        game.RunFrames(2);
        framesBefore = FrameAllocator::LiveBlocks();
    }
    void TearDown() override { MergeHelper::ResetCanMergeSet(); }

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

} // namespace
