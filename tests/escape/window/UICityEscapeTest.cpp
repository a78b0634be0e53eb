// The chase's in-race window: Go opens it over the road, its countdown starts the cars once a
// show, the first chase hides the race information until the first steer, and its warnings.
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/KivTask.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/CarSliderControl.h"
#include "escape/PlayerController.h"
#include "escape/ScoreType.h"
#include "platform/Graphics.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/UICityEscape.h"
#include "escape/window/UIEscapeMatch.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "support/TerminalGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

// Starts the terminal game, takes its current level through the real way into a chase and then
// works on the window that opens there. Setup ends with the countdown running and the cars
// standing, so tests wait past five seconds, stop the countdown or check what holds before the go.
// Time moves through the terminal's wait command, while the window's coroutines are started
// directly and checked both at once and after their delays. The level, window, view and manager
// are plain pointers into the running game, valid until the teardown drops the front end.
class UICityEscapeTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        Take();
        // A fixed seed makes the random choices from here on the same in each run.
        RandomGenerator::SetSeed(5);
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        auto* chase = CurrentScenesComponentSystem::CurrentScene(*client)->GetComponent<CityEscapeComponent>();
        // The level is taken from the scene that is current before the chase is entered, and the
        // window is then looked up under the same client.
        level = CityEscapeComponentSystem::GetCurrent(*chase);
        ASSERT_NE(level, nullptr);
        UIComponent& windows = *client->GetComponent<UIComponent>();
        KivTask<bool> went = UIEscapeMatchSystem::EnterChase(Ref<UIComponent>(windows), Ref<CityEscape>(*level));
        // The entry finishes only as frames run, so it is polled in steps of 0.2 s. After two
        // seconds an unfinished entry fails the setup.
        for (int i = 0; i < 10 && !went.IsCompleted(); ++i) Wait("0.2");
        ASSERT_TRUE(went.IsCompleted() && went.GetResult());
        hud = UIComponentSystem::GetWindow<UICityEscape>(windows);
        ASSERT_NE(hud, nullptr);
        view = UICityEscapeSystem::View(*hud);
        ASSERT_NE(view, nullptr);
        manager = CityEscapeViewSystem::Of(level)->cityEscapeManager.Get();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { front.reset(); }
    // A failed assertion in here returns from this helper alone: the failure is recorded, and the
    // calling test goes on to its next line.
    void Wait(const std::string& seconds) { ASSERT_TRUE(front->Execute("wait " + seconds).ok); }
    // A missing node counts as hidden.
    static bool Shown(Platform::Node* node) { return node != nullptr && node->ActiveSelf(); }

    CityEscape* level = nullptr;
    UICityEscape* hud = nullptr;
    UICityEscapeViewComponent* view = nullptr;
    CityEscapeManager* manager = nullptr;
};

TEST_F(UICityEscapeTest, TheCountdownStartsTheCarsOnceAShowAndTheFirstChaseGuides) {
    EXPECT_TRUE(hud->startTimer);
    EXPECT_TRUE(Shown(view->EG_SignLight()));
    EXPECT_FALSE(manager->isStart);
    EXPECT_FALSE(Shown(view->EG_Other())) << "the first chase hides the race information";
    // The first countdown is still running, as startTimer shows, so this call has to return
    // without starting another or moving the go.
    UICityEscapeSystem::StartTime(Ref<UICityEscape>(*hud)).Coroutine(); // a second countdown does nothing
    // Halfway through the countdown: the guide is already up while the cars still stand.
    Wait("2.5");
    EXPECT_TRUE(Shown(view->EG_Guide()));
    EXPECT_TRUE(Shown(view->E_ShouZhi()));
    EXPECT_FALSE(manager->isStart);
    // Brings the total to 5.5 s, just beyond the five-second start.
    Wait("3");
    EXPECT_TRUE(manager->isStart) << "the cars start after five seconds";
    EXPECT_FALSE(Shown(view->EG_SignLight()));

    // Ends the guide directly, in place of the player's first steer.
    UICityEscapeSystem::FinishGuide(*hud);
    EXPECT_TRUE(Shown(view->EG_Other()));
    EXPECT_FALSE(Shown(view->EG_Guide()));
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(*hud);
    ASSERT_NE(stats, nullptr);
    // The guide's end is kept in the player's statistics, not just in the window, so it can
    // outlast this chase.
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(*stats, GameStatsType::EscapeGuide));
    Wait("1");
    EXPECT_NE(view->E_SpeedText()->Text(), "0") << "the gauge follows the car";

    UICityEscapeSystem::SetAlpha(*hud, 0);
    // The panel fades over time, so its alpha is read after just over three seconds and compared
    // with a small limit, not with zero.
    Wait("3.1");
    EXPECT_LT(view->E_PanelAlphaGroup()->alpha, 0.01f) << "faded under the result window";
}

TEST_F(UICityEscapeTest, EachCurveWarnsOnItsOwnSideAndTheFinalNoteComesOnce) {
    struct Case {
        bool right;
        bool rightTip, leftTip;
    };
    // No time passes between the two calls, so the left warning comes while the right one is still
    // open. It has to put the right one out at once, not wait for its delay to end.
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        // The coroutine runs up to its first wait inside this call, so the warning can be checked
        // without a frame in between.
        UICityEscapeSystem::ShowCurveTip(Ref<UICityEscape>(*hud), c.right).Coroutine();
        EXPECT_EQ(Shown(view->E_RightCurveTip()), c.rightTip) << c.right;
        EXPECT_EQ(Shown(view->E_LeftCurveTip()), c.leftTip) << c.right;
    }
    // Long enough for both warnings' delays to run out, the replaced one's included.
    Wait("2.5");
    EXPECT_FALSE(Shown(view->E_RightCurveTip()) || Shown(view->E_LeftCurveTip()));

    UICityEscapeSystem::ShowFinalTip(Ref<UICityEscape>(*hud)).Coroutine();
    EXPECT_TRUE(Shown(view->E_FinalTip()));
    // The length comes from the game's settings, so just the unit at the end is checked.
    EXPECT_EQ(view->E_FinalText()->Text().back(), 'm');
    Wait("2.5");
    EXPECT_FALSE(Shown(view->E_FinalTip()));
    // The first note has closed by now, so it is the memory of having shown it that keeps this one
    // hidden, not an open note.
    UICityEscapeSystem::ShowFinalTip(Ref<UICityEscape>(*hud)).Coroutine();
    EXPECT_FALSE(Shown(view->E_FinalTip())) << "once a run";
}

} // namespace

namespace {

TEST_F(UICityEscapeTest, TheTotalCountsToTheCarsTotalAndTheNewestScoreFadesIt) {
    // The countdown is stopped, so that the cars stand and nothing else scores.
    hud->isShow = false;
    // The first chase hides the race information, the total among it, until the guide is over.
    UICityEscapeSystem::FinishGuide(*hud);
    PlayerController* car = manager->playerController;
    Platform::TextLabel* total = view->E_TotalScoreText();
    ASSERT_NE(total, nullptr);
    const int64_t before = car->totalScore;
    // AddScore returns the points it gave, so the totals below are checked without fixing the
    // value of either score.
    const int64_t first = car->AddScore(ScoreType::Perfect);
    ASSERT_GT(first, 0);
    // The label counts up to the new total over several frames, so it is read after a second and
    // not at once.
    Wait("1");
    EXPECT_EQ(total->Text(), std::to_string(car->totalScore));
    const int64_t second = car->AddScore(ScoreType::Great);
    ASSERT_GT(second, 0);
    // The car holds the total and the window just displays it. Were the window to add points too,
    // the sum would exceed the two returned scores.
    EXPECT_EQ(car->totalScore, before + first + second) << "the window adds nothing of its own";
    Wait("1");
    EXPECT_EQ(total->Text(), std::to_string(car->totalScore));
    // A total fades five seconds after the newest score. At this moment the first score's five
    // seconds are over and the second's are not, so full alpha shows that the later score replaced
    // the earlier timer.
    Wait("3.5"); // 5.5 s after the first score, 4.5 s after the second
    EXPECT_FLOAT_EQ(total->color.a, 1) << "the first score's fade was cancelled";
    // Now 6.5 s after the second score, so its fade has begun and had time to finish.
    Wait("2");
    EXPECT_LT(total->color.a, 0.05f) << "the newest score fades the total out";
}

} // namespace

namespace {

TEST_F(UICityEscapeTest, TheLaneSliderSteersThisRunsCar) {
    Platform::Node* holder = view->ES_TrackHandle();
    ASSERT_NE(holder, nullptr);
    CarSliderControl* slider = holder->GetComponent<CarSliderControl>();
    ASSERT_NE(slider, nullptr);
    // The slider has to hold this run's controller, or dragging would steer another car or none.
    EXPECT_EQ(slider->player.Get(), manager->playerController) << "bound at the show";
    EXPECT_TRUE(slider->dragBound);
    // Hiding must undo the binding made at the show, so that a drag cannot reach the car once the
    // window is gone.
    UIComponentSystem::HideWindow(*ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>(), &UICityEscape::StaticType());
    EXPECT_FALSE(slider->dragBound) << "let go at the hide";
}

} // namespace

namespace {

TEST_F(UICityEscapeTest, TheTerminalSlidesTheHandleAndTheCarFollows) {
    // Past the countdown, since the slide is to be tried on a started run.
    Wait("6");
    ASSERT_TRUE(manager->isStart);
    CarSliderControl* slider = view->ES_TrackHandle()->GetComponent<CarSliderControl>();
    PlayerController* car = manager->playerController;
    struct Case {
        const char* share;
        float z;
    };
    // The slider's two road limits are compared with the car's z, because lanes lie side by side
    // along z. Share 0 is the left end and share 1 the right.
    for (const Case& c : {Case{"0", slider->roadMinX}, Case{"1", slider->roadMaxX}}) {
        // Cars beside the player's forbid a lane change: slide once the lane is free.
        for (int i = 0; i < 40 && !car->canChangeLine; ++i) Wait("0.5");
        // The wait above is bounded to 20 s, so a lane that never frees stops the test here with a
        // clear cause.
        ASSERT_TRUE(car->canChangeLine);
        const TerminalFrontEnd::Result slid = front->Execute(std::string("slide ES_TrackHandle ") + c.share);
        ASSERT_TRUE(slid.ok) << slid.why << "\n" << front->Screen();
        // The target is compared and not the car's position, so the result can be read before the
        // car has driven across.
        EXPECT_NEAR(car->_targetPos.z, c.z, 0.05f) << c.share;
        // The handle's local x is measured from the middle of the track, so the ends are minus and
        // plus half its width.
        EXPECT_FLOAT_EQ(slider->handle->LocalPosition().x, (c.share[0] == '0' ? -1 : 1) * slider->halfTrackWidth);
    }
    // A share outside 0 to 1 is refused with a message naming the range, and not clamped to the
    // right end.
    const TerminalFrontEnd::Result bad = front->Execute("slide ES_TrackHandle 1.5");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.why.find("F from 0 left to 1 right"), std::string::npos) << bad.why;
}

} // namespace
