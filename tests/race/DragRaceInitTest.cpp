// The race set up in the booted game: both cars found through their units' stage views, and a
// race refused, with what is missing in the log, when a piece lacks.
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "race/RaceCameraController.h"
#include "race/RacerInput.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "race/view/UnitRaceView.h"
#include "stages/ChapterComponent.h"
#include "stages/SubStage.h"
#include "support/HeadlessGame.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

// What a car template lacks.
enum class Lack { Nothing, Unit, View, Car, CarId };

// Boots the whole game for each test and keeps its first sub-stage with both cars loaded but
// without stage views. A test then calls Dress for each car and Manager for the race manager, and
// only after that InitRace, which looks the cars up through those views.
class DragRaceInit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunUntilStarted();
        ASSERT_TRUE(game.Finished());
        EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
        // The sub-stage is picked by its config id and not by its key in the dictionary. The check
        // after the loop stops the test if none matches.
        for (auto& [id, s] : current.GetComponent<ChapterComponent>()->subStageDict)
            if (s->configId == 1) sub = s.get();
        ASSERT_NE(sub, nullptr);
        // The units must be loaded before a test can dress them.
        SubStageSystem::LoadUnit(*sub);
        ASSERT_NE(UnitHelper::GetMyCar(*sub), nullptr);
    }

    // Gives the unit a stage view whose template has what `lack` leaves out.
    void Dress(Unit* unit, Lack lack) {
        // Both values leave the unit without a view. For Lack::Unit the caller also empties the
        // sub-stage's enemy reference, which this function cannot do.
        if (lack == Lack::Unit || lack == Lack::View) return;
        Platform::Node* node = game.Host().CreateNode(std::string("Template") + std::to_string(unit->Id));
        // The entity id and the car controller are added independently, so a template can lack
        // either one while the other is there.
        if (lack != Lack::CarId) node->AddComponent<SceneObjectEntityIdComponent>();
        if (lack != Lack::Car) node->AddComponent<TrackCarController>();
        // The view only points at the template node, and that link is how the race set-up gets
        // from a unit to its car.
        unit->AddComponent<UnitStageView>()->templateTransform = node;
    }

    // Builds a manager with two start positions: the first for the player, the second, 5 further
    // along z, for the opponent. Without the entity id the manager itself is the missing piece.
    TrackRaceManager* Manager(bool withId) {
        Platform::Node* node = game.Host().CreateNode("SimpleRaceManager");
        if (withId) node->AddComponent<SceneObjectEntityIdComponent>();
        auto* manager = node->AddComponent<TrackRaceManager>();
        manager->StartPositions = {{0, 0, 0}, {0, 0, 5}};
        return manager;
    }

    TestSupport::HeadlessGame game;
    SubStage* sub = nullptr;
};

// Each case leaves out exactly one piece, so the logged message can only come from that piece.
// Booting is slow, so all cases share one game, and each turn of the loop has to undo what the one
// before it did.
TEST_F(DragRaceInit, RefusesEachMissingPieceAndSaysWhich) {
    struct Case {
        const char* name;
        bool managerId;
        Lack player, opponent;
        const char* message;
    };
    const Case cases[] = {
        {"manager without entity id", false, Lack::Nothing, Lack::Nothing, "the race manager has no entity-id component"},
        {"player without stage view", true, Lack::View, Lack::Nothing, "the player's car has no loaded stage view"},
        {"player without car", true, Lack::Car, Lack::Nothing, "the player's car has no car controller"},
        {"player's car without entity id", true, Lack::CarId, Lack::Nothing, "the player's car's car has no entity-id component"},
        {"no opponent", true, Lack::Nothing, Lack::Unit, "the opponent has no unit"},
        {"opponent without stage view", true, Lack::Nothing, Lack::View, "the opponent has no loaded stage view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* car = UnitHelper::GetMyCar(*sub);
        // Views left by the previous case are removed first, or a case that wants a car without a
        // view would find the old one.
        car->RemoveComponent<UnitStageView>();
        sub->enemyUnit->RemoveComponent<UnitStageView>();
        // This reference keeps the opponent reachable while the sub-stage's own is emptied, and it
        // is what puts the opponent back at the end of the turn.
        Ref<Unit> enemy = sub->enemyUnit;
        if (c.opponent == Lack::Unit) sub->enemyUnit = {};
        Dress(car, c.player);
        // Dressing goes through the kept reference because the sub-stage's may be empty by now.
        Dress(enemy.get(), c.opponent);
        TrackRaceManager* manager = Manager(c.managerId);
        // Cleared last, so that only InitRace can have written the message looked for below.
        game.Log().Clear();
        EXPECT_FALSE(manager->InitRace(*sub, false));
        EXPECT_TRUE(game.Log().Contains(c.message));
        // A refused race must leave no half-built state: neither the player list nor the player
        // infos may hold the car that was found before the failure.
        EXPECT_TRUE(manager->Players.empty());
        EXPECT_TRUE(manager->PlayerInfos().empty());
        manager->FinishTime(); // nothing to start
        EXPECT_FALSE(sub->isStart);
        sub->enemyUnit = enemy;
        sub->isStart = false;
    }
}

// A null entry in the middle of the camera list stops the loop over cameras but not the race. The
// camera before it has already been switched off, the one after it keeps its state, and no camera
// counts as available, yet InitRace still returns true.
TEST_F(DragRaceInit, AnEmptyCameraEntryEndsTheCameraSetUp) {
    Dress(UnitHelper::GetMyCar(*sub), Lack::Nothing);
    Dress(sub->enemyUnit.get(), Lack::Nothing);
    TrackRaceManager* manager = Manager(true);
    RaceCameraController* before = game.Host().CreateNode("Before")->AddComponent<RaceCameraController>();
    RaceCameraController* after = game.Host().CreateNode("After")->AddComponent<RaceCameraController>();
    manager->CameraControllers.assign({before, nullptr, after});
    ASSERT_TRUE(manager->InitRace(*sub, false));
    EXPECT_TRUE(manager->AvailableCameras().empty());
    EXPECT_FALSE(before->GetNode().ActiveSelf()); // switched off before the end
    EXPECT_TRUE(after->GetNode().ActiveSelf());   // never reached
    EXPECT_EQ(manager->Players.size(), 2u);       // the race itself is set up
}

// Follows a complete set-up from dressed units to started cars. InitRace places the cars, fills in
// their track length and top speed and leaves them standing; FinishTime then sets them going.
TEST_F(DragRaceInit, PlacesBothCarsAndStopsThem) {
    Unit* car = UnitHelper::GetMyCar(*sub);
    Dress(car, Lack::Nothing);
    Dress(sub->enemyUnit.get(), Lack::Nothing);
    TrackRaceManager* manager = Manager(true);
    RaceCameraController* cams[3] = {};
    for (int i = 0; i < 3; ++i) cams[i] = game.Host().CreateNode("Cam" + std::to_string(i))->AddComponent<RaceCameraController>();
    cams[1]->IsSinglePlayerCamera = true; // kept: one human races
    manager->CameraControllers.assign({cams[0], cams[1], cams[2]});
    ASSERT_TRUE(manager->InitRace(*sub, false));
    ASSERT_EQ(manager->Players.size(), 2u);
    ASSERT_EQ(manager->AvailableCameras().size(), 3u);
    // The drag race's switch is inverted: all but the chosen one are on.
    EXPECT_FALSE(cams[0]->GetNode().ActiveSelf());
    EXPECT_TRUE(cams[1]->GetNode().ActiveSelf());
    EXPECT_TRUE(cams[2]->GetNode().ActiveSelf());
    // The cameras follow human racers only, so the bot's node is not among the targets.
    EXPECT_EQ(cams[0]->humanTargets, std::vector<Platform::Node*>{&manager->Players.at(0)->GetNode()});
    TrackCarController* player = manager->Players.at(0);
    TrackCarController* bot = manager->Players.at(1);
    EXPECT_EQ(player->GetUnit(), car);
    EXPECT_EQ(bot->GetUnit(), sub->enemyUnit.get());
    EXPECT_FALSE(player->IsBot());
    EXPECT_TRUE(bot->IsBot());
    // The link is also made backwards: the player's view now knows the controller that was found
    // on its template.
    EXPECT_EQ(car->GetComponent<UnitStageView>()->trackCarController, player);
    // The opponent stands at the second start position, whose z is 5.
    EXPECT_EQ(bot->GetNode().Position().z, 5);
    EXPECT_EQ(bot->trackLength, sub->DocData().TrackLength);
    EXPECT_EQ(bot->GetMaxSpeed(), sub->enemyUnit->DocData().StageRaceSpeed);
    EXPECT_GT(player->GetMaxSpeed(), 0);
    // The cars must not move between set-up and the end of the countdown, so playing is checked on
    // both sides of FinishTime.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(manager->GetParent(), sub);
    manager->FinishTime();
    EXPECT_TRUE(sub->isStart);
    EXPECT_TRUE(player->IsPlaying());
    // Starting the race also hands the player's car to input slot 0, which lets the pedals reach
    // it.
    EXPECT_EQ(RacerInput::Instance()->Player(0), player);
}

} // namespace
