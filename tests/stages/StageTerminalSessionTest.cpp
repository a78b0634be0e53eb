// The road into a race at the terminal, with the race gate open: the race control with its
// countdown, the chapter map, a chapter's card read in words, Go short of fuel (the fuel window)
// and with enough (the gear-shift window), and the way back from the chapter map.
#include "StageWindowsFixture.h"

#include "blocks/items/ItemHelper.h"
#include "core/CurrentScenesComponent.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "support/TerminalGame.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

// Plays the game through typed commands and judges it by the text of the screen, reaching into the
// components just to set up a state or to check one. The accessors look their object up at every
// call and dereference it unchecked, so they can be used only once SetUp has booted the game.
class StageTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        // The race control depends on the chapters being active, so this comes before any test
        // body; the wait after it lets the game run on before the first screen is read.
        ChapterComponentSystem::Activate(Chapters(), 1'000'000);
        Run("wait 1");
    }
    // TearDown runs before any destructor, so the front end goes while the rest of the fixture
    // still stands.
    void TearDown() override { front.reset(); }

    // Runs one command and returns the screen after it. A refused command is reported with its
    // reason and the screen, but the test goes on: a gtest ASSERT cannot be used in a function
    // that returns a value.
    std::string Run(const std::string& line) {
        const TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why << "\n" << front->Screen();
        Take();
        return front->Screen();
    }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1)); }
    static ChapterComponent& Chapters() { return *Current().GetComponent<ChapterComponent>(); }
    static UIComponent& UI() { return *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>(); }
    static bool Has(const std::string& screen, const std::string& part) { return screen.find(part) != std::string::npos; }
};

TEST_F(StageTerminalSessionTest, ARaceIsReachedThroughTheMapAndTheCardAndTheMapLeadsHome) {
    Stage& first = *ChapterSystem::GetCurrent(*ChapterComponentSystem::GetCurrent(Chapters()));
    StageSystem::StartCoolDown(first);
    // 75'000 ms reads as 01:15, and the wait below takes some time off it. The checks therefore
    // look for "01:1", which holds from 01:19 down to 01:10, and not for an exact second.
    first.coolDownTimer->restTime = 75'000;
    std::string screen = Run("wait 1");
    EXPECT_TRUE(Has(screen, ") Race")) << screen;
    EXPECT_TRUE(Has(screen, "time 01:1")) << "the countdown while every open stage cools\n" << screen;
    StageSystem::FinishCoolDown(first);
    screen = Run("wait 1");
    EXPECT_FALSE(Has(screen, "time 01:1")) << screen;

    screen = Run("Race");
    // The switch of windows takes several frames, so the screen that counts is the one after the
    // wait; the one returned by the command itself is overwritten.
    screen = Run("wait 2");
    EXPECT_TRUE(Has(screen, "UI_StageSelect")) << screen;
    EXPECT_TRUE(Has(screen, ") Back")) << screen;

    // A chapter: its button is the chapter map's; here the chapter is opened as the button does.
    PetrolComponent& fuel = *PetrolComponentSystem::GetMy(Current());
    // The tank is emptied before the card opens, so the first Go is bound to be short of fuel.
    PetrolComponentSystem::SetPetrol(fuel, 0);
    UIStageSelectSystem::SetData(*UIComponentSystem::GetWindow<UIStageSelect>(UI()), *ChapterComponentSystem::GetCurrent(Chapters()));
    screen = Run("wait 1");
    // The line break belongs to the search: "UI_Stage" alone would also be found inside
    // "UI_StageSelect".
    EXPECT_TRUE(Has(screen, "UI_Stage\n")) << screen;
    EXPECT_TRUE(Has(screen, "stars 6")) << screen;
    EXPECT_TRUE(Has(screen, "progress 0 of 3")) << screen;
    EXPECT_TRUE(Has(screen, "opponent ")) << screen;
    EXPECT_TRUE(Has(screen, "fuel cost " + std::to_string(StageSystem::GetCost(first)))) << screen;
    EXPECT_TRUE(Has(screen, ") Go")) << screen;

    screen = Run("Go");
    screen = Run("wait 1");
    EXPECT_TRUE(Has(screen, "UI_GetGas")) << "short of fuel\n" << screen;
    // The fuel window is put away before the second try, and the tank is set to exactly 10 so that
    // the last check can tell one payment of the cost from none or two.
    UIComponentSystem::HideWindow(UI(), &UIGetGas::StaticType());
    PetrolComponentSystem::SetPetrol(fuel, 10);
    screen = Run("Go");
    screen = Run("wait 3");
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(UI(), &UISecondaryPlay::StaticType())) << screen;
    EXPECT_FALSE(Has(screen, "UI_Stage\n")) << screen;
    EXPECT_EQ(fuel.count, 10 - StageSystem::GetCost(first));
}

TEST_F(StageTerminalSessionTest, TheBackButtonLeavesTheChapterMapForTheWorld) {
    Run("Race");
    std::string screen = Run("wait 2");
    // An ASSERT, because the checks after Back would prove nothing if the map had never opened.
    ASSERT_TRUE(Has(screen, "UI_StageSelect")) << screen;
    Run("Back");
    screen = Run("wait 2");
    EXPECT_FALSE(Has(screen, "UI_StageSelect")) << screen;
    EXPECT_TRUE(Has(screen, "UI_Main")) << screen;
    EXPECT_TRUE(Has(screen, "UI_Merge")) << screen;
}

} // namespace
