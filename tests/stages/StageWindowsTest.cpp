// The road into a race and back on the booted game: the race button, the chapter map, the stage
// card's Go, and every failure on the way ending in the idle world with the fuel given back.
#include "StageWindowsFixture.h"

#include "stages/view/ChapterComponentView.h"

using namespace Quarvel;
using namespace StagesTest;

namespace {

// Refresh is called by hand while the gate is shut, to show that the button stays hidden even when
// asked to update. After the gate opens nobody calls it again, so the button has to appear by
// itself.
TEST_F(StageWindowsTest, TheRaceButtonShowsWithItsFingerOnceTheGateOpens) {
    ESSelectStageBtn& button = RaceButton();
    ESSelectStageBtnSystem::Refresh(button);
    game.RunFrames(2);
    EXPECT_FALSE(button.uiTransform->ActiveSelf()) << "before the gate";
    EXPECT_FALSE(button.beginnerGuideFingerView);
    OpenGate();
    game.RunFrames(2);
    EXPECT_TRUE(button.uiTransform->ActiveSelf());
    EXPECT_TRUE(button.beginnerGuideFingerView);
}

TEST_F(StageWindowsTest, TheCountdownFollowsTheShortestCoolDownWhileNoStageIsReady) {
    OpenGate();
    game.RunFrames(2);
    Platform::TextLabel* label = ESSelectStageBtnSystem::View(RaceButton())->E_TimeText();
    EXPECT_FALSE(label->GetNode().ActiveSelf()) << "a stage is ready";
    Stage& first = StageOf(1);
    StageSystem::StartCoolDown(first);
    // The extra half second is a margin: the frame that updates the label also takes time off, and
    // 30'000 ms would already read 00:29.
    first.coolDownTimer->restTime = 30'500;
    game.RunFrames(1);
    EXPECT_TRUE(label->GetNode().ActiveSelf());
    EXPECT_EQ(label->Text(), "00:30");
}

// Completed stages take no part, but a completed Inferno stage still cools and counts.
TEST_F(StageWindowsTest, ACompletedInfernoStageCountsInTheCountdown) {
    OpenGate();
    // Completing a stage also ends every cool-down, so the two timers below must be started after
    // this loop. Stage 4 is then the shorter at 30.5 seconds against 75 for stage 5; were the
    // completed stage left out, the label would show stage 5's time of over a minute.
    for (int32_t stage : {1, 2, 3, 4}) CompleteStage(StageOf(stage));
    StageSystem::StartCoolDown(StageOf(4));
    StageOf(4).coolDownTimer->restTime = 30'500;
    StageSystem::StartCoolDown(StageOf(5));
    StageOf(5).coolDownTimer->restTime = 75'000;
    game.RunFrames(1);
    Platform::TextLabel* label = ESSelectStageBtnSystem::View(RaceButton())->E_TimeText();
    EXPECT_TRUE(label->GetNode().ActiveSelf());
    EXPECT_EQ(label->Text(), "00:30");
}

// Two presses with no frame between them stand for a double click. The fuel is checked at once,
// and again after the entry, so a second payment made later would be noticed too.
TEST_F(StageWindowsTest, GoWithFuelPaysOnceAndEntersOnce) {
    OpenGate();
    PetrolComponentSystem::SetPetrol(Fuel(), 20);
    ESStageItem& card = OpenCard(ChapterComponentSystem::GetCurrent(Chapters())->configId);
    const int32_t cost = StageSystem::GetCost(*card.stage);
    Go(card);
    Go(card);
    EXPECT_EQ(Fuel().count, 20 - cost);
    EXPECT_TRUE(card.isGo);
    // Four seconds of frames, enough for the whole entry to play out before its end state is
    // checked.
    game.RunFrames(240);
    SubStage* sub = StageSystem::GetCurrent(*card.stage);
    EXPECT_TRUE(sub->isShow);
    EXPECT_TRUE(sub->isStart);
    // The trace starts afresh with each boot, so one entry means that the sub-stage was entered
    // once in this test.
    EXPECT_EQ(Count("show " + std::to_string(sub->configId)), 1);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(UI(), &UISecondaryPlay::StaticType()));
    EXPECT_FALSE(Visible<UIMain>());
    EXPECT_FALSE(WorldComponentSystem::GetCurrent(Current())->isShow);
    EXPECT_EQ(Fuel().count, 20 - cost);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(Stats(), GameStatsType::HasGoStage));
}

TEST_F(StageWindowsTest, GoShortOfFuelOpensTheFuelWindowAndNothingElse) {
    OpenGate();
    PetrolComponentSystem::SetPetrol(Fuel(), 0);
    ESStageItem& card = OpenCard(ChapterComponentSystem::GetCurrent(Chapters())->configId);
    // With a cost of 0 an empty tank would be enough for the race, and the test would say nothing
    // about being short of fuel. The tables do allow such free stages.
    ASSERT_GT(StageSystem::GetCost(*card.stage), 0);
    // Taken after the card is open, so that only a sound made by Go itself could change the count.
    const size_t sounds = ButtonSounds();
    Go(card);
    game.RunFrames(30);
    EXPECT_TRUE(Visible<UIGetGas>());
    EXPECT_EQ(ButtonSounds(), sounds);
    EXPECT_FALSE(card.isGo);
    EXPECT_FALSE(GameStatsComponentSystem::GetBool(Stats(), GameStatsType::HasGoStage));
}

// A failed entry gives the fuel back, leaves the player in the idle world and Go usable.
TEST_F(StageWindowsTest, AnEntryThatFailsGivesTheFuelBackAndReturnsToTheWorld) {
    enum class Break { NoRaceWindow, NoTransition };
    // The two breaks sit at opposite ends of the entry, so both an early and a late failure have
    // to undo everything: fuel, the Go flag, windows, world and sub-stage.
    for (Break broken : {Break::NoRaceWindow, Break::NoTransition}) {
        SCOPED_TRACE(static_cast<int>(broken));
        // Each round starts from a new boot, so windows and flags left by the round before cannot
        // affect it. Gate and fuel have to be set again after it.
        ASSERT_TRUE(Restart());
        OpenGate();
        PetrolComponentSystem::SetPetrol(Fuel(), 20);
        // The step's window cannot open: the gear-shift window (the race's last step) or the
        // cut-out (the first).
        const UIComponentSystem::WindowKey gone = broken == Break::NoTransition ? &UIGameLoading::StaticType() : &UISecondaryPlay::StaticType();
        // A copy, not a reference, because the entry it comes from is removed on the next line and
        // put back later.
        const std::string path = *UI().windowIdPaths.Find(gone);
        UI().windowIdPaths.Remove(gone);
        ESStageItem& card = OpenCard(ChapterComponentSystem::GetCurrent(Chapters())->configId);
        Go(card);
        game.RunFrames(300);
        // The path returns only after the 300 frames, when the failed entry has run its course;
        // any earlier and the missing window might still open.
        UI().windowIdPaths.Set(gone, path);
        EXPECT_EQ(Fuel().count, 20) << "given back";
        EXPECT_FALSE(card.isGo) << "Go can be pressed again";
        ExpectIdleWorld();
        SubStage* sub = StageSystem::GetCurrent(*card.stage);
        EXPECT_FALSE(sub->isShow);
        EXPECT_FALSE(sub->isStart);
    }
}

// Goes there and back in one test, because the way home starts from the open chapter map. Each
// switch is a task whose result tells whether it succeeded, so finishing and succeeding are
// checked separately.
TEST_F(StageWindowsTest, TheRaceButtonLeadsToTheChapterMapAndTheBackButtonHome) {
    OpenGate();
    KivTask<bool> there = ESSelectStageBtnSystem::EnterStage(Ref<ESSelectStageBtn>(&RaceButton()));
    ASSERT_TRUE(Finish(there));
    EXPECT_TRUE(there.GetResult());
    EXPECT_TRUE(Visible<UIStageSelect>());
    EXPECT_FALSE(Visible<UIMain>());
    // The currency bar belongs to both places and has to stay up, unlike the main window.
    EXPECT_TRUE(Visible<UICurrencyBar>());
    EXPECT_FALSE(WorldComponentSystem::GetCurrent(Current())->isShow);
    // The chapter map shows through its view: its scenery follows the camera while the window shows.
    auto* mapView = Chapters().GetComponent<ChapterComponentView>();
    ASSERT_NE(mapView, nullptr);
    // Not null here and null after the way back: the scenery lives only as long as the map window
    // is shown, while the view component itself stays.
    EXPECT_NE(mapView->map.Get(), nullptr);
    KivTask<bool> back = UIStageSelectSystem::EnterDriftWorld(Ref<UIStageSelect>(UIComponentSystem::GetWindow<UIStageSelect>(UI())));
    ASSERT_TRUE(Finish(back));
    EXPECT_TRUE(back.GetResult());
    ExpectIdleWorld();
    EXPECT_EQ(mapView->map.Get(), nullptr) << "the window's hide drops the scenery";
}

// Each way off and back onto the chapter map broken at one of its steps ends in the idle world.
TEST_F(StageWindowsTest, ASwitchBrokenAtAnyStepEndsInTheIdleWorld) {
    // A broken switch must still finish, with the result false, and must leave the idle world
    // whichever way it was going. Going back without the loading window is the telling case, since
    // the player starts outside that world.
    enum class Way { ToMap, BackHome };
    const struct {
        Way way;
        const EntityType* missing;
    } cases[] = {{Way::ToMap, &UIGameLoading::StaticType()},
                 {Way::ToMap, &UIStageSelect::StaticType()},
                 {Way::BackHome, &UIGameLoading::StaticType()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.way == Way::ToMap ? "to the map, without " : "back home, without ") + c.missing->Name);
        ASSERT_TRUE(Restart());
        OpenGate();
        // The way home needs the map open first, so this trip is made while every window can still
        // load. Breaking the path earlier would make the preparation fail instead of the step
        // under test.
        if (c.way == Way::BackHome) {
            KivTask<bool> there = ESSelectStageBtnSystem::EnterStage(Ref<ESSelectStageBtn>(&RaceButton()));
            ASSERT_TRUE(Finish(there));
            ASSERT_TRUE(there.GetResult());
        }
        const std::string path = *UI().windowIdPaths.Find(c.missing);
        UIComponentSystem::CloseWindow(UI(), c.missing); // a loaded window would show without its asset
        UI().windowIdPaths.Remove(c.missing);
        KivTask<bool> switched = c.way == Way::ToMap
                                     ? ESSelectStageBtnSystem::EnterStage(Ref<ESSelectStageBtn>(&RaceButton()))
                                     : UIStageSelectSystem::EnterDriftWorld(Ref<UIStageSelect>(UIComponentSystem::GetWindow<UIStageSelect>(UI())));
        ASSERT_TRUE(Finish(switched));
        // The path is restored once the switch has finished and before the checks, so that a
        // failed check cannot leave the table changed.
        UI().windowIdPaths.Set(c.missing, path);
        EXPECT_FALSE(switched.GetResult());
        ExpectIdleWorld();
    }
}

// The time text is switched on and off by the action's start and stop, with the map window already
// open. One frame is run after each before the check.
TEST_F(StageWindowsTest, TheVenueCardsTimeShowsWhileItRuns) {
    OpenGate();
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIStageSelect>(Ref<UIComponent>(&UI()));
    ASSERT_TRUE(Finish(shown));
    UIStageSelect& select = *UIComponentSystem::GetWindow<UIStageSelect>(UI());
    ESTimeText& time = *UIStageSelectSystem::View(select)->ESTimeText();
    Platform::Node* root = ESTimeTextSystem::View(time)->uiTransform.Get();
    EXPECT_FALSE(root->ActiveSelf());
    // 3'599'999 ms leaves almost a full second before the text changes, so one frame later it
    // still reads 00:59:59. Being under an hour, it also shows that this label keeps the hours.
    ASSERT_TRUE(ChapterComponentSystem::StartAction(Chapters(), 3'599'999));
    game.RunFrames(1);
    EXPECT_TRUE(root->ActiveSelf()) << "the start event";
    EXPECT_EQ(ESTimeTextSystem::View(time)->E_TimeTextText()->Text(), "00:59:59");
    ChapterComponentSystem::FinishAction(Chapters());
    game.RunFrames(1);
    EXPECT_FALSE(root->ActiveSelf()) << "the stop event";
}

TEST_F(StageWindowsTest, ClosingAndReopeningForAnotherChapterRefillsTheCardAndResetsGo) {
    OpenGate();
    ESStageItem& card = OpenCard(1);
    // Set by hand to leave the card as a press of Go would, without paying or entering a race.
    card.isGo = true;
    UIStageSystem::OnClose(*UIComponentSystem::GetWindow<UIStage>(UI()));
    EXPECT_FALSE(card.isShow);
    EXPECT_FALSE(Visible<UIStage>());
    ESStageItem& again = OpenCard(2);
    // The same object comes back, so the window is reused and nothing is reset by being built
    // anew. Opening has to refill the stage and clear the Go flag itself.
    EXPECT_EQ(&again, &card);
    EXPECT_TRUE(again.isShow);
    EXPECT_FALSE(again.isGo);
    EXPECT_EQ(again.stage.get(), ChapterSystem::GetCurrent(ChapterOf(2)));
}

// A button may exist without ever being shown, and its update must cope with having neither node
// nor data. Errors are compared with the count from before, so those logged during the boot do not
// matter.
TEST_F(StageWindowsTest, AButtonNeverShownCountsNothingAndRaisesNothing) {
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    // The cast gives the null a type, so that it is passed on as a node pointer and not as a bare
    // nullptr.
    ESSelectStageBtn& button = *Current().AddChild<ESSelectStageBtn>(static_cast<Platform::Node*>(nullptr));
    game.RunFrames(3);
    EXPECT_FALSE(button.data);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors);
}

} // namespace
