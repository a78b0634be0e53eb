// The chase scene of a level: the start runway, the finish line, the scenery's scroll and
// curves, the helicopter beside the player's car and the hide.
#include "../EscapeTestSupport.h"

#include "cars/Unit.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeManager.h"
#include "escape/CityEscapeComponent.h"
#include "escape/PlayerController.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/EscapeHelicopterView.h"
#include "escape/view/EscapeSpeedGroupBehaviour.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Host.h"
#include "platform/MeshRenderer.h"
#include "platform/Node.h"

using namespace Quarvel;
using namespace EscapeTest;
using Platform::Node;

namespace {

// Plays the chase scene of level 1 in a started game. SetUp finds or adds the scene view, and
// ShowRun waits for its asynchronous show, picks up the manager and the player's car from it and
// starts the race. Tests then either place the car with At, which ticks the scene directly, or let
// the game run frames, and read the resulting node states. A test that hides the view calls
// ShowRun again, which takes both pointers afresh.
class CityEscapeViewTest : public EscapeFixture {
protected:
    void SetUp() override {
        EscapeFixture::SetUp();
        // Seeded after the base set-up, so random draws made during start-up do not shift the
        // sequence the scene begins with.
        RandomGenerator::SetSeed(7);
        view = Level(1).GetComponent<CityEscapeView>();
        if (view == nullptr) view = Level(1).AddComponent<CityEscapeView>();
        ShowRun();
    }
    void TearDown() override {
        // The view belongs to the level, so it has to be hidden while the game is still up.
        CityEscapeViewSystem::Hide(*view);
        game.Shutdown();
    }
    void ShowRun() {
        KivTask<bool> shown = CityEscapeViewSystem::Show(Ref<CityEscapeView>(*view));
        // The show completes over several frames; the limit of 300 turns a load that does not end
        // into a failed assertion instead of a hang.
        for (int i = 0; i < 300 && !shown.IsCompleted(); ++i) game.RunFrames(1);
        // A failed ASSERT returns from ShowRun alone. From SetUp it also keeps the test body from
        // running, but a test that calls ShowRun itself carries on.
        ASSERT_TRUE(shown.IsCompleted());
        ASSERT_TRUE(shown.GetResult());
        manager = view->cityEscapeManager.Get();
        ASSERT_NE(manager, nullptr);
        player = manager->playerController;
        ASSERT_NE(player, nullptr);
        CityEscapeViewSystem::StartRace(*view);
    }
    // The player's car that far along, and one frame of the scene.
    void At(float d) {
        // Distance counts from the player's offset, so d = 0 puts the car at offset.x and not at
        // the world's origin. The z is kept, so only the way along the road changes.
        player->GetNode().SetPosition({player->offset.x + d, 0, player->Position().z});
        CityEscapeViewSystem::Tick(*view);
    }
    bool Runway() const { return view->gudingPaodaoTrans->ActiveSelf(); }
    bool FinishLine() const { return view->finalPoint->ActiveSelf(); }

    CityEscapeView* view = nullptr;
    CityEscapeManager* manager = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(CityEscapeViewTest, TheRunwayShowsUpToFiftyAndTheFinishLineComesOnceTenShortOfTheEnd) {
    ASSERT_TRUE(view->gudingPaodaoTrans && view->finalPoint && view->environmentTrans);
    const float total = manager->TotalDistance();
    // The line comes at total - 10 and the runway lasts to 50. With a total of 60 both would meet
    // at 50, leaving no stretch where neither is shown.
    ASSERT_GT(total, 60);
    struct Step {
        float d;
        bool runway, finishLine;
    };
    // Each limit is tried from both sides: the runway is still there at 50 and gone at 50.01, the
    // line is missing at total - 10.01 and there at total - 10.
    for (const Step& s : {Step{0, true, false}, Step{50, true, false}, Step{50.01f, false, false}, Step{total - 10.01f, false, false},
                          Step{total - 10, false, true}, Step{total - 2, false, true}}) {
        At(s.d);
        EXPECT_EQ(Runway(), s.runway) << s.d;
        EXPECT_EQ(FinishLine(), s.finishLine) << s.d;
        EXPECT_FLOAT_EQ(view->environmentTrans->LocalPosition().x, player->Position().x + player->offset.x) << "the scenery follows";
    }
    EXPECT_FLOAT_EQ(view->finalPoint->LocalPosition().x, total - 4);
    // Moving the line by hand leaves a mark: a second placement would put it back at total - 4, so
    // an x of 1 after the next tick proves there was none.
    view->finalPoint->SetLocalPosition({1, 0, 0});
    At(total - 1);
    EXPECT_FLOAT_EQ(view->finalPoint->LocalPosition().x, 1) << "placed once a run";

    // A second run of the level starts with the line hidden and places it again.
    CityEscapeViewSystem::Hide(*view);
    EXPECT_FALSE(view->isRaceStart);
    ShowRun();
    EXPECT_FALSE(FinishLine());
    EXPECT_TRUE(Runway());
    // The total is read again from the manager that ShowRun has just taken, not from the first
    // run's local value.
    At(manager->TotalDistance() - 10);
    EXPECT_TRUE(FinishLine());
    EXPECT_FLOAT_EQ(view->finalPoint->LocalPosition().x, manager->TotalDistance() - 4);
}

TEST_F(CityEscapeViewTest, TheSceneryScrollsUpSlowlyDownAtOnceAndNeverBelowAQuarterWhileMoving) {
    EscapeSpeedGroupBehaviour* group = view->speedMono.Get();
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->MeshRendererList.empty());
    // The first renderer of the list serves as the sample for what the group writes to its
    // materials.
    const Platform::MeshRenderer& road = *group->MeshRendererList.front();
    const int id = Platform::ShaderProperty::PropertyToID("_MoveSpeed");
    // The part of the gap to the target that one fixed step closes. With a step of 0.02 seconds it
    // is 0.0002, so a rise from 0.25 towards 1 reaches 0.25015 after one step.
    const float share = 0.01f * static_cast<float>(Platform::Host::FixedDeltaTime());
    // The target lies below the floor on purpose: ending at 0.25 shows that the floor wins over
    // the target.
    group->SetMSpeed(0.1f);
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(group->mSpeed, 0.25f) << "the first moving frame jumps to a quarter";
    group->SetMSpeed(1);
    game.RunFrames(1);
    EXPECT_NEAR(group->mSpeed, 0.25f + 0.75f * share, 1e-6);
    EXPECT_NEAR(road.PropertyBlock().GetFloat(id), group->mSpeed, 1e-6);
    // Set directly, because the slow rise would need very many frames to get above the next
    // target.
    group->mSpeed = 0.8f;
    group->SetMSpeed(0.5f);
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(group->mSpeed, 0.5f) << "a lower target at once";
    group->Stop();
    // The default of -1 tells a written zero from a property that was not set. No frame runs in
    // between, so Stop has to write it itself.
    EXPECT_FLOAT_EQ(road.PropertyBlock().GetFloat(id, -1), 0);
    // Counted after Stop, whose own write must not be taken for one made by the following frames.
    const int writes = road.PropertyBlockWrites();
    game.RunFrames(3);
    EXPECT_EQ(road.PropertyBlockWrites(), writes) << "a stopped scenery writes nothing";
}

TEST_F(CityEscapeViewTest, CurvesSwitchTheSpeedLinesAndTheCarsDrift) {
    EscapeSpeedGroupBehaviour* group = view->speedMono.Get();
    ASSERT_NE(group, nullptr);
    // One letter for each speed line, or a dash when it is off, so a single comparison also
    // catches two lines lit together.
    auto lines = [&] {
        return std::string(group->straightSpeedLine->ActiveSelf() ? "S" : "-") + (group->leftCurveSpeedLine->ActiveSelf() ? "L" : "-") +
               (group->rightCurveSpeedLine->ActiveSelf() ? "R" : "-");
    };
    CityEscapeViewSystem::SetSpeedLines(manager, true);
    EXPECT_EQ(lines(), "S--");
    // True stands for a right curve: the right line replaces the straight one, and the animator
    // enters the right curve's state.
    CityEscapeViewSystem::StartCurve(manager, true);
    EXPECT_EQ(lines(), "--R");
    EXPECT_EQ(view->animator->CurrentState(), "赛道右弯入");
    UnitEscapeView* car = Car().GetComponent<UnitEscapeView>();
    ASSERT_NE(car, nullptr);
    // The smoke follows the car's curve entry and needs frames to appear. At the curve's end it is
    // checked without a frame, so it must go at once.
    game.RunFrames(60);
    EXPECT_TRUE(car->rightSmoke->ActiveSelf());
    CityEscapeViewSystem::EndCurve(manager, true);
    EXPECT_EQ(lines(), "S--");
    EXPECT_EQ(view->animator->CurrentState(), "赛道右弯出");
    EXPECT_FALSE(car->rightSmoke->ActiveSelf());
    CityEscapeViewSystem::SetSpeedLines(manager, false);
    EXPECT_EQ(lines(), "---");
}

TEST(EscapeHelicopterFollow, KeepsItsHeightAndSideAndTracksThePlayerAlongTheRoad) {
    const Platform::Vec3 spawn{0, 9, -5};
    struct Case {
        Platform::Vec3 offset;
        float playerX;
        Platform::Vec3 at;
    };
    // The player's x plus the offset gives the x, while height and side come from the spawn point:
    // 100 + 2 = 102, 9 + 0.1 = 9.1, and in the last case -5 + 1 = -4.
    for (const Case& c : {Case{{2, 0.1f, 0}, 100, {102, 9.1f, -5}}, Case{{2, 0.1f, 0}, 140, {142, 9.1f, -5}}, Case{{0, 0, 1}, -3, {-3, 9, -4}}}) {
        const Platform::Vec3 at = UnitEscapeHelicopterViewSystem::FollowPosition(spawn, c.offset, c.playerX);
        EXPECT_FLOAT_EQ(at.x, c.at.x);
        EXPECT_FLOAT_EQ(at.y, c.at.y);
        EXPECT_FLOAT_EQ(at.z, c.at.z);
    }
}

} // namespace

namespace {

// The model's show, win and hide reach the scene view of the level.
class CityEscapeViewEventsTest : public EscapeFixture {
protected:
    void TearDown() override { game.Shutdown(); }
};

TEST_F(CityEscapeViewEventsTest, TheModelsShowWinAndHideSetUpFinishAndTearDownTheScene) {
    RandomGenerator::SetSeed(3);
    CityEscapeView* view = Level(1).GetComponent<CityEscapeView>();
    ASSERT_NE(view, nullptr) << "every level gets its scene view at the start-up";
    // Only the model is asked to show; the scene view has to follow by itself, which the manager
    // and map checks below confirm.
    KivTask<> shown = CityEscapeSystem::Show(Ref<CityEscape>(Level(1)));
    for (int i = 0; i < 300 && !shown.IsCompleted(); ++i) game.RunFrames(1);
    ASSERT_TRUE(shown.IsCompleted());
    ASSERT_NE(view->cityEscapeManager.Get(), nullptr);
    ASSERT_TRUE(view->run.map);
    UnitEscapeView* car = Car().GetComponent<UnitEscapeView>();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->templateTransform);

    CityEscapeViewSystem::StartRace(*view);
    view->cityEscapeManager->StartRace();
    game.RunFrames(10);
    CityEscapeSystem::Win(Level(1));
    // One frame lets the scene react to the win before its state is read.
    game.RunFrames(1);
    EXPECT_FALSE(view->isRaceStart) << "the finish stops the scene";
    EXPECT_FALSE(view->speedMono->canMove);

    CityEscapeSystem::Hide(Level(1));
    game.RunFrames(1);
    // The car entity stays after the hide, and only its chase view is taken off.
    EXPECT_EQ(Car().GetComponent<UnitEscapeView>(), nullptr);
    EXPECT_FALSE(view->run.map) << "the map object goes";
    EXPECT_EQ(view->enemyUnit.Get(), nullptr);
    // Both flags have to be clear, since either one still set would make the condition true.
    EXPECT_FALSE(view->isLoadPolice || view->isLoadHelicopter);
}

} // namespace
