// The life of the shipped guide in one run of the game: waiting, the start by a trigger, the steps
// one after another, what reaches them, and the board's draw overrides while steps 1, 5 and 6 run.
#include "BeginnerGuideFixture.h"

#include "core/DynamicEventComponent.h"
#include "core/ObjectWait.h"
#include "guides/BG1001.h"
#include "support/TableAssets.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

#include <optional>

using namespace Quarvel;
using namespace GuideTest;

namespace {

// Runs the shipped guide in a headless game and checks what it shows, hides and listens to as
// triggers arrive. RunTo carries most tests: it makes the earlier conditions hold, starts the
// guide, then triggers it until the wanted step is current. From there a test arranges that step's
// own condition and sends one more event. Results are read from the Trace of show and hide
// entries, the guide's currentId, the isComplete flags and the two overrides on the board and the
// level. State builds up in the one game, so tests that need a clean start call Fresh.
class BeginnerGuideRunTest : public BeginnerGuideFixture {
public:
    int32_t Due() { return Guide().currentId; }
    // Listening is judged by the presence of a DynamicEventComponent on the entity, not by sending
    // an event and watching for an effect.
    bool Listens(const Entity& entity) { return entity.GetComponent<DynamicEventComponent>() != nullptr; }
    std::optional<int32_t> DrawOverride() { return Board().exchangeDrawItemId; }
    std::optional<int32_t> ExpOverride() { return Level().exchangeAddExp; }
    // Makes the condition of the step hold; once made, it stays.
    void Arrange(int32_t stepId) {
        switch (stepId) {
        case 1:
        case 5:
            // Steps 1 and 5 both look for part 1001 and accept it in cell 1, so arranging step 1
            // also meets step 5. The check for an empty cell keeps the second call from putting a
            // part on top of the first.
            if (Cell(1).item == nullptr) Put(1, 1001);
            break;
        case 2: SetFlag(GameStatsType::HasEquipWeapon); break;
        case 3: SetFlag(GameStatsType::HasFinishSpeedUp); break;
        case 4: {
            IdleInComeComponent& income = *WorldComponentSystem::GetInCome(*WorldComponentSystem::Of(Current()));
            // At level 2 the step is already met, so a repeated call leaves the income alone
            // instead of raising it again.
            if (IdleInComeComponentSystem::GetCurrentLevel(income) >= 2) break;
            income.levelUpCount += 1;
            IdleInComeComponentSystem::DoLevelUp(income);
            break;
        }
        case 6:
            if (Cell(2).item == nullptr) Put(2, 1001);
            break;
        case 7: GameStatsComponentSystem::SetExist(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasGotItem, 1002); break;
        // Steps 8 and 9 land here: step 8 needs no state, and step 9 needs a part fitted to the
        // car, which this helper does not do.
        default: break;
        }
    }
    // Makes the conditions of the steps before `stepId` hold, so each trigger moves the chain one on.
    void ArrangeBefore(int32_t stepId) {
        for (int32_t s = 1; s < stepId; ++s) Arrange(s);
    }
    // The guide started and moved on to `stepId`, which now shows; step 3's pause played out.
    void RunTo(int32_t stepId) {
        ArrangeBefore(stepId);
        StartGuide();
        // Reaching step 9 from step 1 takes eight moves, so twelve rounds are enough, and a guide
        // that is stuck fails the assertion below instead of looping forever. The 120 frames are
        // two seconds at 60 frames a second.
        for (int i = 0; i < 12 && Due() != stepId; ++i) {
            Trigger();
            Frames(120);
        }
        // ASSERT macros return from the enclosing function only, so after a failure here the
        // calling test still runs its next lines.
        ASSERT_EQ(Due(), stepId);
        ASSERT_FALSE(Step(stepId).isComplete);
    }
};

TEST_F(BeginnerGuideRunTest, AFreshGuideWaitsAtItsFirstStepWithItsChainPendingAndListens) {
    BeginnerGuide& guide = Guide();
    EXPECT_EQ(guide.configId, 1);
    EXPECT_EQ(guide.currentId, 1);
    EXPECT_FALSE(guide.isComplete);
    EXPECT_NE(dynamic_cast<BG1001*>(guide.handler.get()), nullptr);
    EXPECT_TRUE(Listens(guide));
    // The ids are collected in the order childDict yields them, so the comparison with 1 to 9
    // checks the order as well as the contents.
    std::vector<int32_t> chain;
    for (const auto& [id, step] : guide.childDict) {
        chain.push_back(id);
        EXPECT_FALSE(step->isComplete);
        EXPECT_FALSE(Listens(*step)) << "a pending step hears nothing";
        EXPECT_NE(step->handler, nullptr);
        EXPECT_EQ(step->Parent(), &guide);
    }
    EXPECT_EQ(chain, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(BeginnerGuideComponentSystem::IsRunning(Guides()));
    EXPECT_TRUE(Trace().empty());
}

TEST_F(BeginnerGuideRunTest, TheFirstTriggerStartsTheChainOnceAndLaterTriggersReachOnlyTheStep) {
    StartGuide();
    EXPECT_EQ(Trace(), (Strings{"show 1"}));
    EXPECT_FALSE(Listens(Guide())) << "the running guide hears no trigger";
    EXPECT_TRUE(Listens(Step(1)));
    EXPECT_TRUE(BeginnerGuideComponentSystem::IsRunning(Guides()));
    Trigger();
    Trigger();
    EXPECT_EQ(Trace(), (Strings{"show 1"})) << "no second chain, no second wait";
    // A trigger for the guide itself changes nothing either.
    BeginnerGuideSystem::Check(Guide());
    EXPECT_EQ(Trace(), (Strings{"show 1"}));
    EXPECT_EQ(Due(), 1);
    EXPECT_EQ(expectedErrors, log.Count(Platform::LogLevel::Error));
}

TEST_F(BeginnerGuideRunTest, ANotifyWithNoStepWaitingIsDropped) {
    // Sent before any step waits. Were the notify kept, step 1's wait would take it at once and
    // the guide would already stand at step 2.
    ObjectWaitSystem::Notify(*Client().GetComponent<ObjectWait>(), Wait_BeginnerGuideStepFinish{});
    StartGuide();
    EXPECT_EQ(Trace(), (Strings{"show 1"}));
    EXPECT_EQ(Due(), 1) << "the early notify did not end step 1";
}

TEST_F(BeginnerGuideRunTest, StepThreeNotifiedTwiceInItsPauseHidesOnceAfterTheAnimTime) {
    RunTo(3);
    Trace().clear();
    // RunTo(3) arranged steps 1 and 2 only, so step 3 becomes met here.
    SetFlag(GameStatsType::HasFinishSpeedUp);
    Trigger();
    EXPECT_TRUE(Trace().empty()) << "met, the step first lets its animation play";
    Trigger();
    const int64_t pause = Tables().TbCommonConfig.GuideWaitAnimTime;
    ASSERT_GT(pause, 100);
    // Stops roughly 50 ms short of the pause. With a pause of 1000 ms this is 950 * 60 / 1000 = 57
    // frames, or 950 ms, and the six frames further down add 100 ms and cross the end. The
    // assertion that the pause is above 100 keeps the frame count positive.
    Frames(static_cast<int>((pause - 50) * 60 / 1000));
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(Due(), 3);
    Frames(6);
    EXPECT_EQ(Trace(), (Strings{"hide 3", "show 4"}));
    EXPECT_TRUE(Step(3).isComplete);
    Frames(120);
    EXPECT_EQ(Trace(), (Strings{"hide 3", "show 4"}));
}

TEST_F(BeginnerGuideRunTest, StepEightIsNotMetByTheEventThatEndedStepSevenButByTheNext) {
    RunTo(7);
    Trace().clear();
    GameStatsComponentSystem::SetExist(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasGotItem, 1002);
    NewPartEvent();
    // Step 8 is met in any state, so if it heard this same event the trace would already go on to
    // "hide 8".
    EXPECT_EQ(Trace(), (Strings{"hide 7", "show 8"}));
    EXPECT_FALSE(Step(8).isComplete) << "step 8 listens only after that event's receivers were taken";
    NewPartEvent();
    EXPECT_EQ(Trace(), (Strings{"hide 7", "show 8", "hide 8", "show 9"}));
}

TEST_F(BeginnerGuideRunTest, StepSevenMetWithoutItsEventCompletesAtTheNextEvent) {
    RunTo(7);
    // The part was got while the new-part reward was shut: no new-part event went out.
    GameStatsComponentSystem::SetExist(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasGotItem, 1002);
    // Frames alone do not test the step: its condition holds here, yet it stays current until an
    // event arrives.
    Frames(10);
    EXPECT_EQ(Due(), 7);
    DrawnEvent();
    EXPECT_EQ(Due(), 8);
    EXPECT_TRUE(Step(7).isComplete);
}

TEST_F(BeginnerGuideRunTest, AGuideWhoseFirstStepHasNoRowCompletesAtItsFirstCheckShowingNothing) {
    Fresh(GuideRows({DocBeginnerGuide{1, "BG1001", {}, 77}}));
    EXPECT_TRUE(Guide().childDict.empty());
    EXPECT_FALSE(Guide().isComplete);
    StartGuide();
    EXPECT_TRUE(Guide().isComplete);
    EXPECT_FALSE(Listens(Guide()));
    EXPECT_FALSE(BeginnerGuideComponentSystem::IsRunning(Guides()));
    EXPECT_TRUE(Trace().empty());
}

// An empty optional means no override at all, while an exp of 0 is an override that sets the added
// experience to zero.
struct OverrideCase {
    int32_t step;
    std::optional<int32_t> draw; // while the step runs
    std::optional<int32_t> exp;
};

TEST_F(BeginnerGuideRunTest, DrawOverridesLiveExactlyWhileStepsOneFiveAndSixRun) {
    const OverrideCase cases[] = {
        {1, 1001, 0}, {2, std::nullopt, std::nullopt}, {3, std::nullopt, std::nullopt}, {4, std::nullopt, std::nullopt},
        {5, 1001, 0}, {6, 1001, std::nullopt},          {7, std::nullopt, std::nullopt}, {9, std::nullopt, std::nullopt},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        Fresh(TestSupport::ShippedAssets());
        RunTo(c.step);
        EXPECT_EQ(DrawOverride(), c.draw);
        EXPECT_EQ(ExpOverride(), c.exp);
        Arrange(c.step);
        if (c.step == 9) {
            // The break leaves the whole loop, not just this case, so step 9 has to stay the last
            // row of the table.
            Frames(1);
            break; // fitting the part is the chain test's
        }
        // The outer optional tells whether the hide hook ran and the inner one holds the override
        // seen then. With a single level, a hook that was not called would look like an override
        // already undone.
        std::optional<std::optional<int32_t>> drawAtHide, expAtHide;
        OnHide() = [&](const BeginnerGuideStep&) {
            drawAtHide = DrawOverride();
            expAtHide = ExpOverride();
        };
        Trigger();
        Frames(120);
        // The hook captures this round's locals by reference, so it is removed before they go out
        // of scope.
        OnHide() = nullptr;
        EXPECT_TRUE(Step(c.step).isComplete);
        ASSERT_TRUE(drawAtHide.has_value());
        EXPECT_EQ(*drawAtHide, std::nullopt) << "undone before the hide";
        EXPECT_EQ(*expAtHide, std::nullopt);
    }
}

} // namespace
