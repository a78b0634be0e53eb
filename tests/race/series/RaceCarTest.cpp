// The spline race car's velocity cap, boost, impulses and respawn, and its AI driver's turns,
// waypoints and stuck test.
#include "race/series/SeriesTrack.h"

#include "platform/AssetStore.h"
#include "platform/ParticleSystem.h"

#include <cmath>

using namespace SeriesTest;

namespace {

// Puts one car on flat ground before four gates along the z axis and checks how single steps,
// impulses, crossings and frames change it. Tests either call one step directly, such as
// FixedUpdate or OnTriggerEnter, or run whole host frames where the result builds up over time.
// The derived AI fixture reuses this set-up and adds waypoints, then places a target or moves the
// car and reads back what the driver decided. Controls must be enabled and the pedal and steering
// set before a push is measured. Loops over cases reuse the same car, so each case sets again the
// state it depends on.
class RaceCarTest : public TrackFixture {
protected:
    void SetUp() override {
        Ground();
        for (int i = 0; i < 4; ++i) gates.push_back(Gate("CP" + std::to_string(i), {0, 0, 20.f * (i + 1)}));
        // Each gate gets its own yaw, 0, 10, 20 and 30 degrees, so the respawn test can tell from
        // the car's heading which gate it was put back at.
        for (size_t i = 0; i < gates.size(); ++i) gates[i]->SetRotation(Platform::Quat::Euler(0, 10.f * static_cast<float>(i), 0));
        race = Manager(gates);
        car = Car("Player", {0, 0.5f, 0});
        car->EnableControls(-1);
    }
    // The velocity change of one fixed step at `speed` along the car's forward axis.
    float PushAt(float speed) {
        car->PhysicsBody()->SetVelocity({0, 0, speed});
        car->FixedUpdate();
        // The step changes the body's velocity at once, so the difference is the push of exactly
        // one step and no frame has to run in between.
        return car->PhysicsBody()->Velocity().z - speed;
    }
    std::vector<Platform::Node*> gates;
    TestRace* race = nullptr;
    RaceCarController* car = nullptr;
};

// The cap is probed from both sides: 0.01 below it a step must still push, 0.01 above it the push
// must be exactly zero. With a boost of 0.5 the cap is 20 * (1 + 0.5) = 30, so the probes are
// 29.99 and 30.01. Off road it is 10. Steering of exactly 0.8 does not yet count as drifting, so
// the comparison with the threshold has to stay strict.
TEST_F(RaceCarTest, TheCapFollowsDriftBoostAndOffRoad) {
    struct Case {
        const char* name;
        float steering, boost;
        bool offRoad;
        float cap; // in units of MaximumVelocity (20)
    } cases[] = {
        {"straight", 0, 0, false, 1},
        {"full drift", 1, 0, false, 1.5f},
        {"steering at the threshold", 0.8f, 0, false, 1},
        {"boost 0.5", 0, 0.5f, false, 1.5f},
        {"off road", 0, 0, true, 0.5f},
    };
    Platform::Node* grass = Ground({1, 1, 1}, "OffRoad");
    car->MaximumVelocityDriftMulDrift = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->HorizontalPosition(c.steering);
        car->VerticalPosition(1);
        car->MaximumVelocitySpeedUpItemMul = c.boost;
        // Set by hand because PushAt runs just the fixed step. Null stands for a road that is not
        // off road.
        car->GroundSceneObject = c.offRoad ? grass : nullptr;
        EXPECT_GT(PushAt(20 * c.cap - 0.01f), 0) << "below the cap it accelerates";
        EXPECT_EQ(PushAt(20 * c.cap + 0.01f), 0) << "above the cap it does not";
    }
}

// One step is 0.02 seconds, so a full pedal at 100 a second adds 2. The floor of 20 applies after
// the boost: pedal 0.1 with boost 0.5 gives 0.1 * 150 = 15, which is raised to 20. Were the floor
// taken before the boost, that case would give 30.
TEST_F(RaceCarTest, BoostRaisesTheAccelerationAndATinyPedalStillPushesTheFloor) {
    struct Case {
        const char* name;
        float pedal, accelerationMul, perSecond;
    } cases[] = {{"full pedal", 1, 0, 100}, {"boost 0.5", 1, 0.5f, 150}, {"tiny pedal", 0.01f, 0, 20}, {"tiny pedal, boost", 0.1f, 0.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->VerticalPosition(c.pedal);
        car->AccelerationMul = c.accelerationMul;
        EXPECT_NEAR(PushAt(0), c.perSecond * 0.02f, 1e-4);
    }
}

// A slowing impulse is dropped while the car is boosting, but a forward one still lands: the last
// case switches the boost on and the test does not switch it off before SpeedUpByForce.
TEST_F(RaceCarTest, ImpulsesPushForwardAndBackUnlessOnABoost) {
    struct Case {
        const char* name;
        bool boosting;
        float down;
    } cases[] = {{"plain", false, -3}, {"boosting", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->PhysicsBody()->SetVelocity({});
        car->IsOnSpeedBoost(c.boosting);
        car->SpeedDownByForce(3);
        // The velocity is read after a frame has run, with a small tolerance for whatever else
        // that frame does to the body.
        host.RunFrames(1, 0.02);
        EXPECT_NEAR(car->PhysicsBody()->Velocity().z, c.down, 0.05);
    }
    car->PhysicsBody()->SetVelocity({});
    car->SpeedUpByForce(4);
    host.RunFrames(1, 0.02);
    EXPECT_GT(car->PhysicsBody()->Velocity().z, 3.9f);
}

// Four crossings complete the lap and wrap the next index to 0, yet the car must return to gate 3,
// the last one it really passed, and not to the start.
TEST_F(RaceCarTest, RespawnGoesToTheLastCheckpointPassedOrTheStart) {
    struct Case {
        const char* name;
        int crossings;
        int gate; // -1: the start
    } cases[] = {{"no checkpoint yet", 0, -1}, {"next index 3", 3, 2}, {"just lapped", 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->GetNode().SetPosition({0, 0.5f, 0});
        car->GetNode().SetRotation({});
        // Takes the current pose as the start and clears the checkpoint progress, so the car has
        // to be back at its start before this call.
        car->InitController();
        for (int i = 0; i < c.crossings; ++i) car->OnTriggerEnter(*gates[static_cast<size_t>(i)]->GetComponent<Platform::Collider>());
        // Respawns are counted as a difference, so earlier cases cannot disturb the expected one.
        const int before = car->respawnCount;
        // Far from the start and from all gates, and moving, so the position and the zero velocity
        // checked below can only come from the respawn.
        car->GetNode().SetPosition({50, 0.5f, 50});
        car->PhysicsBody()->SetVelocity({3, 0, 3});
        car->Respawn();
        const Vec3 expected = c.gate < 0 ? Vec3{0, 0.5f, 0} : gates[static_cast<size_t>(c.gate)]->Position();
        EXPECT_NEAR(Vec3::Distance(car->GetNode().Position(), expected), 0, 1e-4);
        const float yaw = c.gate < 0 ? 0.f : 10.f * static_cast<float>(c.gate);
        EXPECT_NEAR(car->GetNode().EulerAngles().y, yaw, 1e-3);
        EXPECT_EQ(car->PhysicsBody()->Velocity().Length(), 0);
        const int respawns = car->respawnCount - before;
        EXPECT_EQ(respawns, 1);
    }
}

TEST_F(RaceCarTest, TheDistanceGrowsWithTheSpeedEachFrame) {
    car->PhysicsBody()->SetVelocity({0, 0, 10});
    host.RunFrames(5, 0.02);
    // Five frames of 0.02 seconds at speed 10 make a distance of 1.
    EXPECT_NEAR(car->distance, 10 * 0.1f, 0.05);
}

TEST_F(RaceCarTest, ACarWithoutAnAIIsNeverTestedForBeingStuck) {
    // The last argument leaves the AI off this car.
    RaceCarController* bare = Car("Bare", {30, 0.5f, 0}, false);
    bare->EnableControls(-1);
    // 400 frames are 8 seconds at rest, well past the 5 seconds after which the AI car further
    // down is respawned.
    host.RunFrames(400, 0.02);
    const int respawns = bare->respawnCount;
    EXPECT_EQ(respawns, 0);
}

class RaceCarAITest : public RaceCarTest {
protected:
    void SetUp() override {
        RaceCarTest::SetUp();
        ai = car->GetNode().GetComponent<RaceCarAI>();
        // Two points straight ahead and then one to the right, so there is a corner and a last
        // point from which the index wraps to 0.
        ai->SetWaypoints({{0, 0, 30}, {0, 0, 60}, {30, 0, 60}});
        ai->Active = true;
    }
    // A target `degrees` clockwise (to the right) of the car's heading, 20 away.
    void TargetAt(float degrees) {
        const float r = degrees * 3.14159265f / 180;
        // The car stands at the origin facing +z, so sine gives x and cosine gives z. For 30
        // degrees the target is at about (10, 0.5, 17.3), at the car's own height.
        ai->SetTarget({20 * std::sin(r), 0.5f, 20 * std::cos(r)});
    }
    RaceCarAI* ai = nullptr;
};

// Within a few degrees the driver goes straight at full pedal, and in a turn it eases to 0.3.
// Beyond ninety degrees the side alone no longer decides the direction: 120 left expects 1 just as
// 120 right does, and 90.5 right at speed 5 expects the brake with direction -1.
TEST_F(RaceCarAITest, TurnsTowardsTheTargetHardBeyondNinetyDegrees) {
    struct Case {
        const char* name;
        float degrees, speed;
        float direction, pedal;
    } cases[] = {
        {"ahead", 2, 0, 0, 1},
        {"30 right", 30, 0, 1, 0.3f},
        {"30 left", -30, 0, -1, 0.3f},
        {"120 right", 120, 5, 1, 0.3f},
        {"120 left", -120, 5, 1, 0.3f},
        {"90.5 right, fast: brakes", 90.5f, 5, -1, -1},
        {"90.5 left, slow", -90.5f, 0.4f, 1, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetAt(c.degrees);
        car->PhysicsBody()->SetVelocity({0, 0, c.speed});
        // Set again for each case, because the AI writes the car's steering speed: 800 beyond
        // ninety degrees, while up to there this 100 must remain.
        car->SteeringSpeed = 100;
        ai->EvaluateDirection();
        ai->CalculateValues();
        // The angle carries no sign, so 30 left also reads as 30. The side shows up in Direction.
        EXPECT_NEAR(ai->TargetAngle(), std::fabs(c.degrees), 1e-2);
        EXPECT_EQ(ai->Direction(), c.direction);
        EXPECT_FLOAT_EQ(ai->AccelerationOut(), c.pedal);
        EXPECT_EQ(car->SteeringSpeed, std::fabs(c.degrees) > 90 ? 800.f : 100.f);
    }
}

// At z 40 waypoint 0 is nearest, 10 away, but lies behind the car, so waypoint 1, 20 ahead, wins.
// After the half turn waypoint 0 is the one in front.
TEST_F(RaceCarAITest, TheNearestWaypointAheadBecomesTheTargetAndNoneAheadKeepsIt) {
    car->GetNode().SetPosition({0, 0.5f, 40});
    ai->ResetAIWaypointToClosest();
    EXPECT_EQ(ai->CurrentWaypoint(), 1);
    // Facing back towards the start: nothing ahead but waypoint 0.
    car->GetNode().SetRotation(Platform::Quat::Euler(0, 180, 0));
    ai->ResetAIWaypointToClosest();
    EXPECT_EQ(ai->CurrentWaypoint(), 0);
    // Beyond every waypoint, facing away: the target stays.
    car->GetNode().SetPosition({0, 0.5f, 500});
    car->GetNode().SetRotation({});
    // -1 means no waypoint lies ahead. The reset must not store it as an index.
    EXPECT_EQ(ai->GetAIWaypointClosest(), -1);
    ai->ResetAIWaypointToClosest();
    EXPECT_EQ(ai->CurrentWaypoint(), 0);
}

TEST_F(RaceCarAITest, TheTargetMovesOnWithinReachOnTheGroundPlaneAndWraps) {
    const std::vector<Vec3> points = {{0, 0, 30}, {0, 0, 60}, {30, 0, 60}};
    ai->SetWaypoints(points);
    car->GetNode().SetPosition({0, 0.5f, 15});
    ai->EvaluateNextWaypoint();
    EXPECT_EQ(ai->CurrentWaypoint(), 0) << "15 away is out of reach";
    for (int next : {1, 2, 0}) {
        // 9 away on the plane, and high above it: height does not count.
        const Vec3 at = points[static_cast<size_t>((next + 2) % 3)];
        car->GetNode().SetPosition({at.x + 9, 40, at.z});
        ai->EvaluateNextWaypoint();
        EXPECT_EQ(ai->CurrentWaypoint(), next);
    }
}

TEST_F(RaceCarAITest, ACarStandingStillMoreThanFiveSecondsIsRespawnedAndRetargeted) {
    car->GetNode().SetPosition({0, 0.5f, 40});
    car->InitController();
    car->EnableControls(-1);
    const int firstCount = car->respawnCount;
    // Start hooks the AI to the car's respawn, which is how the target is chosen anew afterwards.
    ai->Start();
    // Held in place: the AI's own pedal would move it.
    ai->TimeBeforeStuck = 5;
    int frames = 0;
    auto respawnsSoFar = [&] { return car->respawnCount - firstCount; };
    // The limit of 1000 frames, 20 seconds, ends the loop if no respawn comes.
    while (respawnsSoFar() == 0 && frames < 1000) {
        car->GetNode().SetPosition({0, 0.5f, 40});
        car->PhysicsBody()->SetVelocity({});
        host.RunFrames(1, 0.02);
        ++frames;
    }
    const int respawns = respawnsSoFar();
    EXPECT_EQ(respawns, 1);
    // About 250 frames are expected, give or take five.
    EXPECT_NEAR(frames * 0.02, 5.0, 0.1);
    // Back at its start with the nearest waypoint ahead of it as the target.
    EXPECT_NEAR(Vec3::Distance(car->GetNode().Position(), {0, 0.5f, 40}), 0, 1e-3);
    EXPECT_EQ(ai->CurrentWaypoint(), 1);
}

// Start is not idempotent: two calls leave two resets on the car, so calling it again has a
// lasting effect.
TEST_F(RaceCarAITest, EachStartAddsOneMoreRespawnReset) {
    const size_t before = static_cast<size_t>(car->aiRespawnResets);
    ai->Start();
    ai->Start();
    EXPECT_EQ(static_cast<size_t>(car->aiRespawnResets), before + 2);
}

TEST_F(RaceCarAITest, StoppingClearsTheOutputsAndTheDriver) {
    // A target 30 degrees to the right gives direction 1 and pedal 0.3, so the zeros below are a
    // real change.
    TargetAt(30);
    ai->EvaluateDirection();
    ai->CalculateValues();
    ai->StopCurrently();
    EXPECT_EQ(ai->Direction(), 0);
    EXPECT_EQ(ai->AccelerationOut(), 0);
    EXPECT_FALSE(ai->Active);
}

} // namespace

namespace {

// The general car effects on a car of the code-built track: set up at its first frame with a pair
// of trail objects, smoke by speed and pedal, marks under the wheels only while drifting.
TEST_F(RaceCarTest, PlainCarEffectsFollowSpeedPedalAndDrift) {
    // The skid-mark template is loaded from the test data, so the root must be set before the
    // effects wake.
    host.Assets().SetRoot(TestSupport::DataDir());
    Platform::Node* node = &car->GetNode();
    // The node sleeps while its parts are added, so the effects find their smoke, wheel and
    // switches filled in when SetActive(true) sets them up.
    node->SetActive(false);
    Platform::Node* smokeNode = node->AddChild("SmokeLeft");
    auto* smoke = smokeNode->AddComponent<Platform::ParticleSystem>();
    smoke->shapeAngle = 40;
    Platform::Node* wheel = node->AddChild("WheelBL");
    wheel->SetLocalPosition({-1, -0.4f, -1.4f});
    auto* effects = node->AddComponent<CarEffects>();
    effects->SmokeLeft = smoke;
    effects->BackLeftWheel = wheel;
    effects->useSmoke = effects->useSkidMarks = true;
    node->SetActive(true);
    ASSERT_NE(effects->SkidmarksLeftObject(), nullptr) << "a trail object of the skid-mark template";
    EXPECT_EQ(effects->SkidmarksLeftObject()->Parent(), smokeNode);
    struct Case {
        const char* name;
        float steering, pedal, speed;
        // `drop` is how far the trail lies below the wheel: 0.15 while drifting, 3 more when not.
        // The wheel is at 0.5 - 0.4 = 0.1, so the trail is at -0.05 or -3.05.
        float angle, size, drop;
    } cases[] = {{"drifting at half speed", 0.9f, -0.5f, 10, 20, 1, 0.15f}, {"straight at full speed", 0, 1, 20, 40, 2, 3.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->PhysicsBody()->SetVelocity({0, 0, c.speed});
        car->HorizontalPosition(c.steering);
        car->VerticalPosition(c.pedal);
        effects->SmokeControl();
        effects->SkidMarks();
        EXPECT_NEAR(smoke->shapeAngle, c.angle, 1e-4);
        EXPECT_NEAR(smoke->startSizeMultiplier, c.size, 1e-4);
        EXPECT_NEAR(effects->SkidmarksLeftObject()->Position().y, wheel->Position().y - c.drop, 1e-4);
        // SmokeControl has just written this field, so the next case starts from the same 40.
        smoke->shapeAngle = 40;
    }
}

} // namespace
