// A window's first load from the asset catalog that does not end as planned: the window is
// closed before its copy arrives, or the game quits while it loads.
#include "../WindowFixture.h"

#include "core/FrameAllocator.h"
#include "core/KivQuit.h"
#include "platform/AssetStore.h"
#include "ui/assets/AssetCatalogComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using namespace uitest;

namespace {

std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

// A caller that goes on once its window is shown.
KivVoid ThenRun(KivTask<UIWindow*> shown, std::string name) {
    co_await std::move(shown);
    Ran().push_back(name);
}

class WindowLoadEndTest : public WindowTest {
protected:
    void SetUp() override {
        Ran().clear();
        WindowTest::SetUp();
        client->AddComponent<AssetCatalogComponent>();
        Store().SetAsyncPolicy(Platform::AsyncLoadPolicy::AfterFrames(3));
    }
    KivTask<UIWindow*> ShowFromCatalog(const std::string& context) {
        return UIComponentSystem::ShowWindow(Ref<UIComponent>(ui), &UITestA::StaticType(), Ref<Entity>(Context(context)), true);
    }
};

TEST_F(WindowLoadEndTest, AWindowClosedWhileItsCopyLoadsLetsTheCopyGo) {
    KivTask<UIWindow*> shown = ShowFromCatalog("x");
    RunFrames(1);
    ASSERT_FALSE(shown.IsCompleted());
    Close<UITestA>();
    for (int i = 0; i < 6 && !shown.IsCompleted(); ++i) RunFrames(1);
    ASSERT_TRUE(shown.IsCompleted());
    shown.GetResult();
    EXPECT_EQ(Catalog().TrackedInstanceCount(), 0) << "the copy is released";
    EXPECT_EQ(UIComponentSystem::GetWindow(*ui, &UITestA::StaticType()), nullptr);
    EXPECT_FALSE(Visible<UITestA>());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);

    // The next show loads afresh and keeps its one copy.
    KivTask<UIWindow*> again = ShowFromCatalog("y");
    for (int i = 0; i < 6 && !again.IsCompleted(); ++i) RunFrames(1);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_NE(again.GetResult(), nullptr);
    EXPECT_TRUE(Visible<UITestA>());
    EXPECT_EQ(Catalog().TrackedInstanceCount(), 1);
    EXPECT_EQ(layers[1]->ChildCount(), 1u);
}

TEST_F(WindowLoadEndTest, QuittingWhileAWindowLoadsStopsItsCallers) {
    const size_t frames = FrameAllocator::LiveBlocks();
    ThenRun(ShowFromCatalog("x"), "first caller");
    RunFrames(1);
    ThenRun(ShowFromCatalog("y"), "joined caller");
    TakeSteps();
    Game::Close();
    EXPECT_TRUE(Ran().empty());
    for (const std::string& step : TakeSteps()) EXPECT_EQ(step.find("Init"), std::string::npos) << step;
    // The catalog fails what is still pending only when it goes, after the quit.
    RunFrames(6);
    EXPECT_TRUE(Ran().empty());
    EXPECT_EQ(FrameAllocator::LiveBlocks(), frames) << "a caller still waits";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace
