// The racing base on a small track: checkpoints and laps, the finish of open and closed tracks,
// braking against reverse, the countdown, the test participants and the ranking.
#include "race/series/SeriesTrack.h"

#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "race/RacerInput.h"
#include "race/RegisterRaceComponents.h"

using namespace SeriesTest;

namespace {

// Exercises the shared racing rules with one car and three gates at z 20, 40 and 60. Most tests
// feed the car directly, by crossings through OnTriggerEnter or by single fixed steps, so no
// driving is needed to reach a lap, a finish or a gear change. Others fill the race with
// participants and let it create, place and start them, then read its player tables and the log.
// The car starts without controls, so a test that measures a push enables them first. Tests that
// load vehicles by key must set the asset root beforehand.
class RacingBaseTest : public TrackFixture {
protected:
    void SetUp() override {
        Ground();
        for (int i = 0; i < 3; ++i) gates.push_back(Gate("CP" + std::to_string(i), {0, 0, 20.f * (i + 1)}));
        race = Manager(gates);
        car = Car("Player", {0, 0.5f, 0});
    }
    Platform::Collider& GateCollider(int i) { return *gates[static_cast<size_t>(i)]->GetComponent<Platform::Collider>(); }
    // Hands the gates' colliders to the car in the given order without moving it. Indices count
    // from 0, so Cross({1}) is the second checkpoint.
    void Cross(std::initializer_list<int> order) {
        for (int i : order) car->OnTriggerEnter(GateCollider(i));
    }
    std::vector<Platform::Node*> gates;
    TestRace* race = nullptr;
    RaceCarController* car = nullptr;
};

TEST_F(RacingBaseTest, CheckpointsCountOnlyInOrderAndTheLastWrapsToALap) {
    Cross({1});
    EXPECT_EQ(car->Score(), 0) << "checkpoint 2 before checkpoint 1 counts nothing";
    // Only the first 0 counts. The second 0 is no longer the expected gate, and 2 comes before
    // gate 1 has been passed.
    Cross({0, 0, 2});
    EXPECT_EQ(car->Score(), 1) << "a second crossing and a skipped gate count nothing";
    Cross({1, 2});
    EXPECT_EQ(car->CurrentLap(), 1);
    EXPECT_EQ(car->CurrentWaypoint(), 0);
    // The lap clears the last crossed index to -1 together with the next one to 0, while the score
    // goes on adding up across laps.
    EXPECT_EQ(car->LastWaypointCrossed(), -1);
    EXPECT_EQ(car->Score(), 3);
    // Gates that are not checkpoints count nothing.
    Platform::Node* pad = Gate("Pad", {0, 0, 5}, "SpeedBoost");
    car->OnTriggerEnter(*pad->GetComponent<Platform::Collider>());
    EXPECT_EQ(car->Score(), 3);
}

// A closed track needs laps times gates: 2 * 3 = 6 crossings. An open track ends after its 3 gates
// whatever Laps says, so the case with 3 laps set still finishes at 3.
TEST_F(RacingBaseTest, AClosedTrackFinishesAfterItsLapsAndAnOpenOneAfterItsCheckpoints) {
    struct Case {
        const char* name;
        bool closed;
        int laps;
        int crossingsToFinish;
    } cases[] = {{"closed, 2 laps", true, 2, 6}, {"open with 3 laps set", false, 3, 3}, {"open, 1 lap", false, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        race->ClosedLoopTrack = c.closed;
        race->Laps = c.laps;
        // Clears laps, crossings and the finish of the case before, which used the same car.
        car->InitController();
        // Stops one crossing short, and the modulo starts over at gate 0 for each new lap.
        for (int i = 0; i < c.crossingsToFinish - 1; ++i) Cross({i % 3});
        EXPECT_FALSE(car->HasJustFinished(1));
        Cross({(c.crossingsToFinish - 1) % 3});
        // The argument is the rank to hand out. The first successful call stores 2, and the later
        // call with 1 must neither report a finish nor replace it.
        EXPECT_TRUE(car->HasJustFinished(2));
        EXPECT_EQ(car->FinalRank(), 2);
        EXPECT_FALSE(car->HasJustFinished(1)) << "a rank is taken once";
    }
}

// A pedal of -1 means brake or reverse depending on the speed. The limit belongs to reverse: at
// exactly 0.01 the gear changes, at 0.02 it does not.
TEST_F(RacingBaseTest, BrakingAboveTheSmallSpeedBrakesAndAtItReversesAtHalfPedal) {
    struct Case {
        const char* name;
        float speed;
        bool reverse;
    } cases[] = {{"above 0.01 brakes", 0.02f, false}, {"exactly 0.01 reverses", 0.01f, true}, {"standing reverses", 0.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reversing case leaves the gear in Reverse, so it is put back before the next one.
        car->CurrentGear = CarController::Gears::Forward;
        car->PhysicsBody()->SetVelocity({0, 0, c.speed});
        car->EnableControls(-1);
        car->VerticalPosition(-1);
        car->FixedUpdate();
        const float v = car->PhysicsBody()->Velocity().z;
        EXPECT_EQ(car->CurrentGear, c.reverse ? CarController::Gears::Reverse : CarController::Gears::Forward);
        if (c.reverse) {
            // Half of -1 times 100 is -50, above the floor of 20.
            EXPECT_NEAR(v, c.speed - 50 * 0.02f, 1e-4);
        } else {
            // Braking takes off 10 a second, so one step of 0.02 seconds turns 0.02 into -0.18. A
            // reversing step would take off 1 instead.
            EXPECT_NEAR(v, c.speed - 10 * 0.02f, 1e-4);
        }
        EXPECT_FLOAT_EQ(car->CurrentGasPedalAmount(), -1) << "the input stays as given";
    }
}

TEST_F(RacingBaseTest, ReverseKeepsItsFullPushStepAfterStep) {
    // Halving the stored pedal each step would let reverse die away.
    car->EnableControls(-1);
    car->VerticalPosition(-1);
    // Set beforehand, so the first step is already a reversing one and all four can be compared.
    car->CurrentGear = CarController::Gears::Reverse;
    std::vector<float> pushes;
    float before = 0;
    for (int i = 0; i < 4; ++i) {
        // Each step starts from the speed the last one ended with: 0, -1, -2, -3. The push has to
        // stay -1 at each of them.
        car->PhysicsBody()->SetVelocity({0, 0, before});
        car->FixedUpdate();
        pushes.push_back(car->PhysicsBody()->Velocity().z - before);
        before = car->PhysicsBody()->Velocity().z;
    }
    for (float push : pushes) EXPECT_NEAR(push, -1.f, 1e-4);
}

TEST_F(RacingBaseTest, OffRoadDividesTheStepsPedalAndKeepsTheInput) {
    Platform::Node* grass = Ground({400, 1, 400}, "OffRoad");
    // Assigned directly, since the test runs fixed steps and no frames.
    car->GroundSceneObject = grass;
    car->EnableControls(-1);
    car->VerticalPosition(1);
    for (int i = 0; i < 3; ++i) {
        // Starting each step from rest makes the three pushes comparable. A pedal divided in
        // storage would give 1 and then 0.5.
        car->PhysicsBody()->SetVelocity({});
        car->FixedUpdate();
        // 1 / 2 * 100 = 50 a second, every step alike.
        EXPECT_NEAR(car->PhysicsBody()->Velocity().z, 1.f, 1e-4);
    }
    EXPECT_FLOAT_EQ(car->CurrentGasPedalAmount(), 1);
}

TEST_F(RacingBaseTest, TheGroundRayFindsTheGroundLayerOnly) {
    host.RunFrames(1);
    ASSERT_NE(car->GroundSceneObject, nullptr);
    EXPECT_EQ(car->GroundSceneObject->Name(), "Ground");
    // The car stands at height 0.5 over ground at 0.
    EXPECT_NEAR(car->DistanceToTheGround, 0.5f, 1e-3);
    EXPECT_TRUE(car->IsGrounded());
    // High enough that the ground no longer counts as touched. A car in the air is not off road
    // either.
    car->GetNode().SetPosition({0, 5, 0});
    host.RunFrames(1);
    EXPECT_FALSE(car->IsGrounded());
    EXPECT_FALSE(car->IsOffRoad());
}

// The count of three takes about two seconds, not three, with a tolerance of one and a half
// frames.
TEST_F(RacingBaseTest, ACountdownOfThreeGivesControlAboutTwoSecondsLater) {
    race->AddPlayer(ParticipantInfo{0, "Player", "Player", 0, false, 0});
    // The existing car is entered by hand, so nothing has to be loaded through InitPlayers.
    race->Players[0] = car;
    Platform::Node* inputNode = host.CreateNode("Input");
    // The start of the race registers its human racer with the input, so an input has to exist by
    // then.
    inputNode->AddComponent<RacerInput>();
    race->StartGameCountdownSequence();
    int frames = 0;
    // The limit keeps a count-down that does not end from hanging the test.
    while (!race->IsRacing() && frames < 500) {
        host.RunFrames(1, 1.0 / 60);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 2.0, 1.5 / 60);
    EXPECT_TRUE(car->IsPlaying());
    EXPECT_EQ(RacerInput::Instance()->Player(0), car);
}

// Humans are numbered first and bots go on from there. A node without a car, or a bot without an
// AI, is skipped with a warning and uses up no number, so the two valid bots are Bot2 and Bot3
// with no gap.
TEST_F(RacingBaseTest, TestParticipantsAreNumberedAcrossHumansAndBots) {
    RaceCarController* bot2 = Car("BotCarA", {5, 0.5f, 0});
    RaceCarController* bot3 = Car("BotCarB", {10, 0.5f, 0});
    Platform::Node* bare = host.CreateNode("NoCar");
    Platform::Node* noAi = &Car("NoAi", {15, 0.5f, 0}, false)->GetNode();
    race->TestHumans = {&car->GetNode(), bare};
    race->TestBots = {&bot2->GetNode(), noAi, &bot3->GetNode()};
    race->InitTestMode();
    std::vector<std::string> names;
    for (const auto& [position, info] : race->PlayerInfos()) names.push_back(info.Name + "/" + info.VehicleName + (info.IsBot ? "/bot" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"Player1/Player", "Bot2/BotCarA/bot", "Bot3/BotCarB/bot"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "NoCar"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "NoAi"), 1);
}

// A failed load must leave no empty entry in Players, since the race would later treat it as a
// car.
TEST_F(RacingBaseTest, AVehicleKeyThatLoadsNothingSkipsThatParticipantWithAnError) {
    race->AddPlayer(ParticipantInfo{0, "Player1", "Race/NoSuchCar", -1, false, 0});
    race->InitPlayers();
    EXPECT_TRUE(race->Players.empty());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Race/NoSuchCar"), 1);
}

TEST_F(RacingBaseTest, ATestParticipantsVehicleLoadsByItsKeyAtItsStart) {
    host.Assets().SetRoot(TestSupport::DataDir());
    // The loaded vehicles are built from registered components, so this has to come before
    // InitPlayers.
    RegisterRaceComponents(Platform::ComponentRegistry::Instance());
    race->StartAngleDegree = 90;
    race->AddPlayer(ParticipantInfo{0, "Player1", "Race/Player", -1, false, 0});
    race->AddPlayer(ParticipantInfo{1, "Bot2", "Race/RivalA", -1, true, 0});
    race->InitPlayers();
    ASSERT_EQ(race->Players.size(), 2u);
    BaseController* player = race->Players.at(0);
    BaseController* bot = race->Players.at(1);
    // Bots take the first start positions.
    EXPECT_EQ(bot->GetNode().Position().x, 0);
    EXPECT_EQ(player->GetNode().Position().x, 5);
    EXPECT_EQ(player->GetNode().Name(), "Player1");
    EXPECT_NEAR(player->GetNode().EulerAngles().y, 90, 1e-3);
    // Both vehicles carry an AI, but it drives the bot alone.
    EXPECT_TRUE(bot->ai->Active);
    EXPECT_FALSE(player->ai->Active);
}

TEST_F(RacingBaseTest, BoostZonesPushAPlainCarAndLeaveASplineCarAlone) {
    Platform::Node* pad = Gate("Pad", {0, 0, 5}, "SpeedBoost");
    Platform::Node* loop = Gate("Loop", {0, 0, 9}, "LoopZone");
    Platform::Node* plainNode = host.CreateNode("Plain");
    // Asleep until its body and boost values are in place, so the controller wakes on a complete
    // node.
    plainNode->SetActive(false);
    plainNode->AddComponent<Platform::BoxCollider>();
    // Without gravity the short frame below changes the speed through the boost alone.
    plainNode->AddComponent<Platform::Rigidbody>()->useGravity = false;
    auto* plain = plainNode->AddComponent<CarController>();
    plain->BoostForce = 2;
    plain->PhysicsBodyDragInLoop = 3;
    plainNode->SetActive(true);
    // The list's type is spelled out because the two pointers have different types and the
    // compiler could not deduce a common one.
    for (BaseController* c : std::initializer_list<BaseController*>{plain, car}) {
        c->OnTriggerStay(*pad->GetComponent<Platform::Collider>());
        c->OnTriggerStay(*loop->GetComponent<Platform::Collider>());
    }
    host.RunFrames(1, 0.02);
    EXPECT_TRUE(plain->IsOnSpeedBoost());
    EXPECT_NEAR(plain->PhysicsBody()->Velocity().z, 2, 0.2);
    // The loop zone swaps the body's drag for the car's loop value of 3, and leaving the zone must
    // bring it back to 0. The spline car ignores both zones.
    EXPECT_EQ(plain->PhysicsBody()->drag, 3);
    EXPECT_FALSE(car->IsOnSpeedBoost());
    EXPECT_EQ(car->PhysicsBody()->Velocity().Length(), 0);
    plain->OnTriggerExit(*pad->GetComponent<Platform::Collider>());
    plain->OnTriggerExit(*loop->GetComponent<Platform::Collider>());
    EXPECT_FALSE(plain->IsOnSpeedBoost());
    EXPECT_EQ(plain->PhysicsBody()->drag, 0);
}

// The check comes before any placing: with one start for two participants even the first is left
// out, and a single warning gives both numbers.
TEST_F(RacingBaseTest, TooFewStartPositionsPlaceNobody) {
    race->StartPositions = {{0, 0, 0}};
    race->AddPlayer(ParticipantInfo{0, "A", "x", -1, false, 0});
    race->AddPlayer(ParticipantInfo{1, "B", "y", -1, true, 0});
    race->InitPlayers();
    EXPECT_TRUE(race->Players.empty());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "You only have 1 start positions in your scene but have 2 players"), 1);
}

// The checks run when the component wakes, so the track is configured while its node is inactive.
// Laps on an open track cause a warning only above 1, since a single lap agrees with what an open
// track does.
TEST_F(RacingBaseTest, TheWakeWarnsOfAMisconfiguredTrackInItsOwnWords) {
    struct Case {
        const char* name;
        bool checkpoints, starts, closed;
        int laps;
        std::vector<std::string> expected;
    } cases[] = {
        {"all good", true, true, true, 3, {}},
        {"no checkpoints", false, true, true, 3, {"Checkpoints is empty"}},
        {"no starts, open with laps", true, false, false, 2, {"StartPositions is empty", "Laps (2) is ignored"}},
        {"open with one lap", true, true, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its warnings from an empty log.
        log.Clear();
        Platform::Node* node = host.CreateNode("Other");
        node->SetActive(false);
        auto* other = node->AddComponent<TestRace>();
        if (c.checkpoints) other->Checkpoints.push_back(gates[0]);
        if (c.starts) other->StartPositions = {{0, 0, 0}};
        other->ClosedLoopTrack = c.closed;
        other->Laps = c.laps;
        node->SetActive(true);
        // The total must match too, so a warning beyond the expected texts fails the case.
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), static_cast<int>(c.expected.size()));
        for (const std::string& text : c.expected) EXPECT_EQ(log.Count(Platform::LogLevel::Warning, text), 1) << text;
        host.Destroy(node);
    }
}

// With equal scores c is 25 from the next gate and b is 30, so c leads. The first car is just 20
// from its own next gate, nearer than either, but its score of 0 puts it last: nearness decides
// only between equal scores.
TEST_F(RacingBaseTest, TheRankingPutsFinishersFirstThenScoreThenNearness) {
    RaceCarController* b = Car("B", {0, 0.5f, 10});
    RaceCarController* c = Car("C", {0, 0.5f, 15});
    b->OnTriggerEnter(GateCollider(0));
    c->OnTriggerEnter(GateCollider(0));
    // b and c score 1; c is nearer checkpoint 1 (at z 40). The car scores 0.
    std::vector<BaseController*> rank = RaceManager::Ranked({car, b, c});
    EXPECT_EQ(rank, (std::vector<BaseController*>{c, b, car}));
}

} // namespace
