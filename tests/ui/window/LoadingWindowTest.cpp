/*
 * Boots a headless game and checks when the loading window comes and goes around the first scene.
 * One test reads the recorded milestones once start-up has finished; the other listens to the
 * milestones as they are reported and asks the window manager at the moment the currency bar
 * appears.
 */
#include "core/ClientSceneManagerComponent.h"
#include "core/StartupMilestones.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UILoading.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

// Null when client scene 1 is not there, so a listener can ask in the middle of start-up.
UIComponent* WindowManager() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    return client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
}

TEST(LoadingWindow, OpensInTheSceneChangeAndClosesAfterTheCurrencyBarIsShown) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    ASSERT_TRUE(game.Finished());

    const int scene = game.MilestoneIndex("current scene:");
    const int loading = game.MilestoneIndex("window shown: UI_Loading");
    const int bar = game.MilestoneIndex("window shown: UI_CurrencyBar");
    const int closed = game.MilestoneIndex("window closed: UI_Loading");
    const int autosave = game.MilestoneIndex("autosave started");
    // Checking the first index against 0 is enough: the rest must rise as scene < loading < bar <
    // autosave < closed, so a negative index later in the chain fails too.
    ASSERT_GE(scene, 0);
    EXPECT_GT(loading, scene);
    EXPECT_GT(bar, loading);
    EXPECT_GT(autosave, bar);
    EXPECT_GT(closed, autosave);

    UIComponent* ui = WindowManager();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(UIComponentSystem::GetWindow(*ui, &UILoading::StaticType()), nullptr) << "closed: hidden and unloaded";
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(*ui, &UICurrencyBar::StaticType()));
}

// Seen from the start-up's own trace: the loading screen is up when the bar shows.
TEST(LoadingWindow, IsShownWhileTheBarAppears) {
    TestSupport::HeadlessGame game;
    bool loadingUnderBar = false;
    // Set before Boot, so that no milestone is reported ahead of the listener.
    StartupMilestones::SetSink([&loadingUnderBar](std::string_view text) {
        if (text != "window shown: UI_CurrencyBar") return;
        UIComponent* ui = WindowManager();
        loadingUnderBar = ui != nullptr && UIComponentSystem::IsWindowInVisible(*ui, &UILoading::StaticType());
    });
    ASSERT_TRUE(game.Boot());
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    // The listener refers to a local of this test, so it is taken out before that local goes.
    StartupMilestones::SetSink(nullptr);
    EXPECT_TRUE(loadingUnderBar);
}

} // namespace
