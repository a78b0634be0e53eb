// Go from the idle world into the chase and its failure; the console's skip of a running chase: it wins at once, and the finish goes back to the idle
// world a few seconds later; without a running chase the command says why.
#include "cars/Unit.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/KivTask.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/UnitEscapeView.h"
#include "escape/window/UIEscapeMatch.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

// Plays the chase through the terminal front end, with typed commands moving time on and the
// printed screen serving as evidence. A test takes the current level, enters the chase through the
// same call that Go uses, and then either skips to the win and follows the result window home, or
// breaks the level's view so that entering fails. After both, the idle world must be back with the
// chase hidden.
class ChaseSkipTerminalTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        // Empties the output gathered while starting, so a later Take returns only what the test
        // itself caused.
        Take();
    }
    // The front end is let go here, while the game it works on still exists.
    void TearDown() override { front.reset(); }
    UIComponent& Windows() { return *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>(); }
    bool MainShown() { return UIComponentSystem::IsWindowInVisible(Windows(), &UIMain::StaticType()); }
    // Go, run to its end.
    bool Go(CityEscape& level) {
        // Entering takes time to finish, and time moves only with the wait command. It is given up
        // to ten waits of one second, and the result is read only once the task has completed, so
        // a stuck entry fails the test instead of hanging it.
        KivTask<bool> went = UIEscapeMatchSystem::EnterChase(Ref<UIComponent>(Windows()), Ref<CityEscape>(level));
        for (int i = 0; i < 10 && !went.IsCompleted(); ++i) EXPECT_TRUE(front->Execute("wait 1").ok);
        EXPECT_TRUE(went.IsCompleted());
        return went.IsCompleted() && went.GetResult();
    }
    // Goes from the client scene to the current world scene and its chase component. Nothing is
    // checked on the way, so the game must have started and hold a current level.
    CityEscape& Level() {
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        auto* chase = CurrentScenesComponentSystem::CurrentScene(*client)->GetComponent<CityEscapeComponent>();
        return *CityEscapeComponentSystem::GetCurrent(*chase);
    }
};

TEST_F(ChaseSkipTerminalTest, ASkippedChaseWinsAndTheFinishReturnsToTheIdleWorld) {
    // Sent before any chase is entered, so the command must refuse and give its reason.
    const TerminalFrontEnd::Result idle = front->Execute("SkipEscape");
    EXPECT_FALSE(idle.ok);
    EXPECT_NE(idle.why.find("no chase is running"), std::string::npos) << idle.why;

    // A fixed seed, so that each run of the test meets the same random choices.
    RandomGenerator::SetSeed(5);
    CityEscape& level = Level();
    const int32_t id = level.configId;
    ASSERT_TRUE(Go(level));
    CityEscapeView* view = CityEscapeViewSystem::Of(&level);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->cityEscapeManager.Get(), nullptr);
    // Entering the chase does not start it; isStart turns true only after the countdown, and the
    // skip needs a running chase.
    ASSERT_TRUE(front->Execute("wait 6").ok); // the countdown starts the cars
    ASSERT_TRUE(view->cityEscapeManager->isStart);
    EXPECT_NE(front->Screen().find("UI_CityEscape"), std::string::npos);

    // The screen ends in the chase: level, distance and time, the cars by place.
    const std::string screen = front->Screen();
    const size_t at = screen.find("Chase: Night Run ");
    ASSERT_NE(at, std::string::npos) << screen;
    // The search goes on from the chase heading only, as short patterns like " m " could also
    // match the text above it.
    const std::string chase = screen.substr(at);
    EXPECT_NE(chase.find(" m "), std::string::npos) << chase;
    EXPECT_NE(chase.find("1) "), std::string::npos) << chase;
    EXPECT_NE(chase.find(") you "), std::string::npos) << chase;
    EXPECT_NE(chase.find(" lane\n"), std::string::npos) << chase;

    const TerminalFrontEnd::Result skipped = front->Execute("SkipEscape");
    ASSERT_TRUE(skipped.ok) << skipped.why;
    // The message has to name the level that was entered, which is why its id was noted before Go.
    EXPECT_NE(Take().find("chase level " + std::to_string(id) + " skipped to its finish"), std::string::npos);
    EXPECT_TRUE(level.isComplete);
    // Winning and leaving are separate steps: the level is complete at once but still shown here,
    // after 2 seconds and after 5.
    EXPECT_TRUE(level.isShow) << "the finish stays on screen a moment";
    ASSERT_TRUE(front->Execute("wait 2").ok);
    EXPECT_TRUE(level.isShow);
    ASSERT_TRUE(front->Execute("wait 3").ok);
    // The result window shows over the faded chase and leads back to the world.
    EXPECT_TRUE(level.isShow) << front->Screen();
    EXPECT_NE(front->Screen().find("UI_EscapeJieSuan"), std::string::npos) << front->Screen();
    UIComponent& windows = *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>();
    UIEscapeJieSuan* result = UIComponentSystem::GetWindow<UIEscapeJieSuan>(windows);
    ASSERT_NE(result, nullptr);
    // Calls the window's way home directly, without going through its pages and buttons. The wait
    // that follows gives the return time to run.
    UIEscapeJieSuanSystem::EnterDriftWorld(Ref<UIEscapeJieSuan>(*result)).Coroutine();
    ASSERT_TRUE(front->Execute("wait 3").ok);
    EXPECT_FALSE(level.isShow) << "back in the idle world\n" << front->Screen();
    Unit* car = UnitHelper::GetMyCar(level);
    ASSERT_NE(car, nullptr);
    // The car outlives the chase, but the component that showed it there must be gone.
    EXPECT_EQ(car->GetComponent<UnitEscapeView>(), nullptr);
    EXPECT_NE(front->Screen().find("UI_Main"), std::string::npos) << front->Screen();
    // Here the search must find nothing, the reverse of the checks made during the chase.
    EXPECT_EQ(front->Screen().find("Chase:"), std::string::npos) << "no chase section once it is hidden";
    EXPECT_EQ(front->Screen().find("UI_CityEscape"), std::string::npos) << "the chase window goes with it";
}

TEST_F(ChaseSkipTerminalTest, GoShowsTheChaseAndAFailedGoLeavesNothingBehindTheIdleWorld) {
    RandomGenerator::SetSeed(5);
    CityEscape& level = Level();
    // Confirms the starting point, so that the main window being hidden and shown again later has
    // a meaning.
    ASSERT_TRUE(MainShown());
    ASSERT_TRUE(Go(level));
    EXPECT_TRUE(level.isShow);
    EXPECT_FALSE(MainShown());
    CityEscapeView* view = CityEscapeViewSystem::Of(&level);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isRaceStart);
    CityEscapeSystem::Hide(level);
    // Hiding releases the map of the run while the view itself remains, so the pointer can still
    // be read.
    EXPECT_FALSE(view->run.map);

    // A level whose scene cannot be set up.
    level.RemoveComponent<CityEscapeView>();
    // Go still runs to its end and reports the failure as false. The two checks after it make sure
    // the player is not left in a half-built chase with no window to return to.
    EXPECT_FALSE(Go(level));
    EXPECT_FALSE(level.isShow) << "the half-made run is hidden";
    EXPECT_TRUE(MainShown()) << "back in the idle world\n" << front->Screen();
}

} // namespace
