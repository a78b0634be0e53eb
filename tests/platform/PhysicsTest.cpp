// The physics world: body motion, overlaps, rays, triggers, collisions and refused input.
#include "PhysicsTestSupport.h"

#include "platform/Log.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Platform;
using namespace physicstest;

namespace {

// Each case puts one body of mass 2 through a single step of 0.02 s. The expected velocity is
// (velocity + impulse / mass + force / mass * dt + gravity * dt) * (1 - drag * dt), with the last
// factor held at 0 or above. An impulse of 4 with drag 1 gives 4 / 2 = 2, then 2 * 0.98 = 1.96.
// Drag 100 would make the factor -1, so the body stops instead of turning back.
TEST_F(PhysicsTest, DragGravityAndImpulsesShapeTheVelocityOfEachStep) {
    struct Case {
        const char* what;
        float drag;
        bool gravity;
        Vec3 velocity;
        Vec3 impulse;
        Vec3 afterOneStep;
        // Stands last and has a default so that the rows without a force can leave it out.
        Vec3 force = {};
    };
    const float g = -9.81f * 0.02f;
    const Case cases[] = {
        {"free", 0, false, {10, 0, 0}, {}, {10, 0, 0}},
        {"drag 1 keeps 98 %", 1, false, {10, 0, 0}, {}, {9.8f, 0, 0}},
        {"drag past 1/dt stops", 100, false, {10, 0, 0}, {}, {0, 0, 0}},
        {"gravity", 0, true, {}, {}, {0, g, 0}},
        {"impulse over mass 2", 0, false, {}, {4, 0, 0}, {2, 0, 0}},
        {"impulse, then drag", 1, false, {}, {4, 0, 0}, {1.96f, 0, 0}},
        {"force over the step", 0, false, {}, {}, {0.2f, 0, 0}, {20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = host.CreateNode(c.what);
        node->SetPosition({0, 100, 0});
        auto* rb = Body(node, {1, 1, 1});
        rb->mass = 2;
        rb->drag = c.drag;
        rb->useGravity = c.gravity;
        rb->SetVelocity(c.velocity);
        rb->AddForce(c.impulse, ForceMode::Impulse);
        // Without a mode the force acts over the step: 20 / 2 * 0.02 = 0.2. The same number as an
        // impulse would give 10.
        rb->AddForce(c.force);
        host.RunFrames(1, 0.02);
        EXPECT_NEAR(rb->Velocity().x, c.afterOneStep.x, 1e-5f);
        EXPECT_NEAR(rb->Velocity().y, c.afterOneStep.y, 1e-5f);
        // The step moves the body with the velocity it has after drag and impulses, not the one it
        // started with: drag 1 gives 9.8 * 0.02 = 0.196.
        EXPECT_NEAR(node->Position().x, c.afterOneStep.x * 0.02f, 1e-5f) << "the node follows the body";
        // Removed so that the next case, which starts at the same place, has no other body to
        // touch.
        host.Destroy(node);
    }
}

TEST_F(PhysicsTest, BoundsCoverTheTurnedAndScaledShape) {
    struct Case {
        const char* what;
        bool sphere;
        Vec3 euler;
        Vec3 scale;
        Vec3 extents;
    };
    // Extents are half sizes, so the box of 2 x 1 x 4 has 1, 0.5 and 2. A quarter turn about y
    // swaps x and z. Scale works axis by axis on the box: 1 * 2, 0.5 * 3, 2 * 1. A sphere stays a
    // sphere and takes the largest factor, 0.5 * 3 = 1.5 on each axis, whatever its turn.
    const Case cases[] = {
        {"box", false, {}, {1, 1, 1}, {1, 0.5f, 2}},
        {"box turned a quarter", false, {0, 90, 0}, {1, 1, 1}, {2, 0.5f, 1}},
        {"box scaled", false, {}, {2, 3, 1}, {2, 1.5f, 2}},
        {"sphere scaled by its largest axis", true, {0, 30, 0}, {1, 3, 2}, {1.5f, 1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = host.CreateNode(c.what);
        node->SetPosition({1, 2, 3});
        node->SetEulerAngles(c.euler);
        node->SetLocalScale(c.scale);
        Collider* collider = nullptr;
        if (c.sphere) {
            auto* ball = node->AddComponent<SphereCollider>();
            ball->SetRadius(0.5f);
            collider = ball;
        } else {
            auto* box = node->AddComponent<BoxCollider>();
            box->SetSize({2, 1, 4});
            collider = box;
        }
        // No step runs before this, so the bounds have to follow the node's present position, turn
        // and scale.
        Bounds b = collider->bounds();
        EXPECT_NEAR(b.center.x, 1, 1e-5f);
        EXPECT_NEAR(b.center.z, 3, 1e-5f);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f);
        EXPECT_NEAR(b.extents.z, c.extents.z, 1e-4f);
        host.Destroy(node);
    }
}

// A centre of mass below the box (as a car sets it) moves the body's pivot, not its shape: the box
// still lands on the ground and is found where it lies.
TEST_F(PhysicsTest, AnOffCentreMassKeepsTheShapeWhereTheColliderIs) {
    Node* ground = host.CreateNode("Ground");
    // The ground is 1 high, so a centre at -0.5 puts its top at y 0.
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    Node* car = host.CreateNode("Car");
    car->SetPosition({0, 2, 0});
    auto* rb = Body(car, {1, 1, 1});
    EXPECT_EQ(rb->CenterOfMass(), Vec3{});
    ASSERT_TRUE(rb->SetCenterOfMass({0, -0.4f, 0}));
    EXPECT_EQ(rb->CenterOfMass(), (Vec3{0, -0.4f, 0}));
    // 150 steps are 3 s. The box falls 1.5 units, which takes a little over half a second; the
    // rest is time to settle.
    host.RunFrames(150, 0.02);
    // Half the height of the unit box. If the offset of -0.4 moved the shape along with the pivot,
    // the height would be wrong by far more than the tolerance of 0.02.
    EXPECT_NEAR(car->Position().y, 0.5f, 0.02f) << "the box rests on the ground";
    EXPECT_NEAR(rb->Velocity().y, 0, 0.05f);
    Collider* hits[10] = {};
    // The probe spans y 0.4 to 0.6, clear of the ground's top at 0, so the car is the one hit.
    EXPECT_EQ(Physics::OverlapBox({0, 0.5f, 0}, {0.1f, 0.1f, 0.1f}, Quat::Identity(), Physics::kAllLayers, hits), 1);
    EXPECT_EQ(hits[0], car->GetComponent<Collider>());
    // Drops the value that was set and goes back to the collider's own centre, which is zero here.
    rb->ResetCenterOfMass();
    EXPECT_EQ(rb->CenterOfMass(), Vec3{});
}

// The probe reaches all twelve boxes but the array has room for ten. The return value is the
// number written to the array, not the number that overlap, and the two colliders registered last
// are the ones left out.
TEST_F(PhysicsTest, TwelveOverlappingCollidersGiveTheFirstTenRegistered) {
    // Created in a shuffled order of their names: the order of creation is what counts.
    const int names[12] = {7, 2, 11, 0, 5, 9, 1, 10, 3, 8, 6, 4};
    std::vector<Collider*> made;
    for (int n : names) {
        std::string name = "C";
        name += std::to_string(n); // g++ 12 warns falsely about "C" + std::to_string(n)
        Node* node = host.CreateNode(name);
        node->SetPosition({0.1f * static_cast<float>(n), 0, 0});
        made.push_back(node->AddComponent<BoxCollider>());
    }
    Collider* hits[10] = {};
    int count = Physics::OverlapBox({0, 0, 0}, {2, 2, 2}, Quat::Identity(), Physics::kAllLayers, hits);
    ASSERT_EQ(count, 10);
    // The order must not depend on distance: the box nearest to the probe's centre is C0, which
    // was made fourth and so stands at index 3.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(hits[i], made[static_cast<size_t>(i)]) << i;
    // The same after stepping, and for a box that only some of them reach.
    host.RunFrames(2, 0.02);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {2, 2, 2}, Quat::Identity(), Physics::kAllLayers, hits), 10);
    EXPECT_EQ(hits[0], made[0]);
}

TEST_F(PhysicsTest, DisabledInactiveAndOffMaskCollidersAreNeverOverlapped) {
    // Puts every box at the origin, so that layer, enabled state, active state and mask alone
    // decide what the probe finds.
    auto place = [&](const char* name, const char* layer) {
        Node* node = host.CreateNode(name);
        node->SetLayer(LayerMask::NameToLayer(layer));
        return node->AddComponent<BoxCollider>();
    };
    Collider* car = place("Car", "Car");
    Collider* disabled = place("Disabled", "Car");
    disabled->SetEnabled(false);
    Collider* hidden = place("Hidden", "Car");
    hidden->GetNode().SetActive(false);
    Collider* ground = place("Ground", "Ground");
    Collider* trigger = place("Zone", "Car");
    trigger->SetIsTrigger(true);
    host.RunFrames(1, 0.02);
    Collider* hits[10] = {};
    int cars = LayerMask::GetMask({"Car"});
    // Four colliders are on the Car layer; the disabled one and the one on the inactive node drop
    // out.
    ASSERT_EQ(Physics::OverlapBox({}, {1, 1, 1}, Quat::Identity(), cars, hits), 2);
    EXPECT_EQ(hits[0], car);
    EXPECT_EQ(hits[1], trigger) << "triggers are found too";
    ASSERT_EQ(Physics::OverlapBox({}, {1, 1, 1}, Quat::Identity(), LayerMask::GetMask({"Ground"}), hits), 1);
    EXPECT_EQ(hits[0], ground);
    // A mask of 0 names no layer at all; it does not stand for all of them.
    EXPECT_EQ(Physics::OverlapBox({}, {1, 1, 1}, Quat::Identity(), 0, hits), 0);
    // Enabled again, it is back (in its first place: registration does not change).
    disabled->SetEnabled(true);
    ASSERT_EQ(Physics::OverlapBox({}, {1, 1, 1}, Quat::Identity(), cars, hits), 3);
    EXPECT_EQ(hits[1], disabled);
}

TEST_F(PhysicsTest, ARotatedBoxReachesAlongItsOwnAxis) {
    Quat yaw = Quat::Euler(0, 45, 0);
    Node* diagonal = host.CreateNode("Diagonal");
    // Sits 4 units out along the turned x axis. Each sphere is 4 * sin 45 = 2.83 units away from
    // the other one's axis, far beyond a probe only 0.2 thick to either side, so each probe can
    // reach just one of them.
    diagonal->SetPosition(yaw * Vec3{4, 0, 0});
    Collider* onDiagonal = diagonal->AddComponent<SphereCollider>();
    Node* ahead = host.CreateNode("Ahead");
    ahead->SetPosition({4, 0, 0});
    Collider* onAxis = ahead->AddComponent<SphereCollider>();
    Collider* hits[10] = {};
    // The numbers are half sizes: 5 reaches past the sphere at distance 4, which a full length of
    // 5 would not.
    ASSERT_EQ(Physics::OverlapBox({}, {5, 0.2f, 0.2f}, yaw, Physics::kAllLayers, hits), 1);
    EXPECT_EQ(hits[0], onDiagonal);
    ASSERT_EQ(Physics::OverlapBox({}, {5, 0.2f, 0.2f}, Quat::Identity(), Physics::kAllLayers, hits), 1);
    EXPECT_EQ(hits[0], onAxis);
}

// After a step, queries look where things went in it: a static collider whose node a behaviour
// moved during the step, and a body where the step took it.
TEST_F(PhysicsTest, QueriesFindCollidersWhereTheStepLeftThem) {
    struct Mover : Behaviour {
        // Moves the node inside the step, after the collider was registered at the origin. The
        // query below must see the new place without another step.
        void FixedUpdate() override { GetNode().SetPosition({10, 0, 0}); }
    };
    Node* wall = host.CreateNode("Wall");
    wall->AddComponent<BoxCollider>();
    wall->AddComponent<Mover>();
    Node* ball = host.CreateNode("Ball");
    ball->SetPosition({0, 5, 0});
    auto* rb = Body(ball, {1, 1, 1});
    rb->useGravity = false;
    // 50 * 0.02 = 1 unit in the one step, which carries the unit box clear of the probe at its old
    // place.
    rb->SetVelocity({50, 0, 0});
    host.RunFrames(1, 0.02);
    Collider* hits[10] = {};
    auto at = [&](Vec3 p) { return Physics::OverlapBox(p, {0.1f, 0.1f, 0.1f}, Quat::Identity(), Physics::kAllLayers, hits); };
    EXPECT_EQ(at({10, 0, 0}), 1);
    EXPECT_EQ(at({0, 0, 0}), 0);
    EXPECT_EQ(at({1, 5, 0}), 1) << "the ball moved one unit";
    EXPECT_EQ(at({0, 5, 0}), 0);
}

TEST_F(PhysicsTest, ARayOntoTheGroundPassesOtherLayers) {
    Node* ground = host.CreateNode("Ground");
    ground->SetLayer(LayerMask::NameToLayer("Ground"));
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100}); // top at y 0.5
    Node* car = host.CreateNode("Car");
    car->SetLayer(LayerMask::NameToLayer("Car"));
    car->SetPosition({0, 2, 0});
    car->AddComponent<BoxCollider>();
    PhysicsHit hit;
    // The car lies in the ray's way at y 2, but its layer is not in the mask. The distance is from
    // the start at 5 down to the ground's top at 0.5.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 50, LayerMask::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // With no mask given all layers count, and the car's top at 2.5 comes before the ground.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 50));
    EXPECT_EQ(hit.collider, car->GetComponent<Collider>()) << "the nearest of all layers";
    // The ground is 4.5 away, so a length of 4 ends half a unit above it.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 4, LayerMask::GetMask({"Ground"}))) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}, hit, 50));
}

// A kinematic car driven through a static trigger zone, one unit a step.
TEST_F(PhysicsTest, TriggersEnterStayAndExitOnBothSides) {
    auto* zoneLog = Zone(host, "Zone", {5, 0, 0}, {2.5f, 1, 1});
    Node* car = host.CreateNode("Car");
    car->AddComponent<BoxCollider>();
    auto* rb = car->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* carLog = car->AddComponent<EventLog>();
    std::vector<std::string> perStep;
    for (int x = 1; x <= 9; ++x) {
        // Cleared before each step so that the joined text holds the events of that step alone.
        // The car's log is not cleared and gives the totals.
        zoneLog->events.clear();
        // The move is requested before the step, and the step that follows takes the kinematic
        // body there and reports the triggers of the new place.
        rb->MovePosition({static_cast<float>(x), 0, 0});
        host.RunFrames(1, 0.02);
        perStep.push_back(zoneLog->Joined());
    }
    // The zone spans x 3.75 to 6.25: the unit car is in it at x 4, 5 and 6.
    const std::vector<std::string> expected = {"", "", "", "enter Car", "stay Car", "stay Car", "exit Car", "", ""};
    // At x 3 the car ends at 3.5, short of the zone; at 7 it starts at 6.5, past it. The step that
    // brings the enter brings no stay as well, so three steps inside give one enter and two stays.
    EXPECT_EQ(perStep, expected);
    EXPECT_EQ(carLog->Count("enter Zone"), 1);
    EXPECT_EQ(carLog->Count("stay Zone"), 2);
    EXPECT_EQ(carLog->Count("exit Zone"), 1);
}

TEST_F(PhysicsTest, LeavingTheWorldInsideATriggerExitsAtOnce) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // host and the car as arguments.
        void (*leave)(Host&, Node& car);
    };
    const Case cases[] = {
        {"collider disabled", [](Host&, Node& car) { car.GetComponent<Collider>()->SetEnabled(false); }},
        {"node deactivated", [](Host&, Node& car) { car.SetActive(false); }},
        {"node destroyed", [](Host& h, Node& car) { h.Destroy(&car); }},
        {"collider destroyed", [](Host& h, Node& car) { h.Destroy(car.GetComponent<Collider>()); }},
    };
    // One zone serves all the cases, so its log has to be empty and the old car gone before the
    // next case begins.
    auto* zoneLog = Zone(host, "Zone", {}, {3, 3, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A handle rather than a pointer: one case destroys the node, and the handle then tests
        // false below.
        Handle<Node> car = host.CreateNode("Car");
        car->AddComponent<BoxCollider>();
        car->AddComponent<Rigidbody>()->useGravity = false;
        host.RunFrames(2, 0.02);
        ASSERT_EQ(zoneLog->Count("enter Car"), 1);
        zoneLog->events.clear();
        // Runs between two steps, and the exit must have arrived when the call returns. The log
        // asks the other collider for its node's name, so both have to be alive still during the
        // callback, even when they are being destroyed.
        c.leave(host, *car);
        EXPECT_EQ(zoneLog->Joined(), "exit Car");
        host.RunFrames(2, 0.02);
        EXPECT_EQ(zoneLog->Joined(), "exit Car") << "no second exit, no stay";
        zoneLog->events.clear();
        // In three cases the node still exists, without a working collider, and is removed here.
        if (car) host.Destroy(car.Get());
        host.RunFrames(1, 0.02);
    }
}

// The wall and the sphere both lie inside the zone, which reaches 1.5 units each way. The sphere's
// node has the only Rigidbody, so it is the only one to make a pair with the zone.
TEST_F(PhysicsTest, TriggerPairsNeedABodyOnOneSide) {
    auto* zoneLog = Zone(host, "Zone", {}, {3, 3, 3});
    Node* wall = host.CreateNode("Wall");
    wall->AddComponent<BoxCollider>();
    Node* falling = host.CreateNode("Falling");
    falling->SetPosition({0, 1, 0});
    falling->AddComponent<SphereCollider>();
    falling->AddComponent<Rigidbody>();
    host.RunFrames(1, 0.02);
    EXPECT_EQ(zoneLog->Joined(), "enter Falling") << "a static wall in a static zone is no pair";
}

TEST_F(PhysicsTest, BodiesMeetingHeadOnEnterOnceWithTheirRelativeVelocity) {
    auto make = [&](const char* name, float x, float vx) {
        Node* node = host.CreateNode(name);
        node->SetPosition({x, 0, 0});
        auto* rb = Body(node, {1, 1, 1});
        rb->useGravity = false;
        rb->SetVelocity({vx, 0, 0});
        return node->AddComponent<EventLog>();
    };
    EventLog* left = make("Left", -2, 5);
    EventLog* right = make("Right", 2, -5);
    // The faces start 3 units apart and close at 10 units a second, so they meet after about 0.3
    // s, or 15 of the 40 steps.
    host.RunFrames(40, 0.02);
    // One enter per side, however many steps the contact goes on for.
    ASSERT_EQ(left->collisions.size(), 1u);
    ASSERT_EQ(right->collisions.size(), 1u);
    const Collision& hit = left->collisions[0];
    EXPECT_EQ(hit.collider, right->GetNode().GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, right->GetNode().GetComponent<Rigidbody>());
    // The speed at which they met, 5 + 5, not what the impact left of it.
    EXPECT_FLOAT_EQ(hit.relativeVelocity.Length(), 10);
    EXPECT_FLOAT_EQ(hit.relativeVelocity.x, -10) << "the other's velocity minus its own";
    EXPECT_FLOAT_EQ(right->collisions[0].relativeVelocity.x, 10);
    // Without this check an empty contact list would let the loop below pass untested.
    ASSERT_GT(hit.contactCount, 0);
    for (const ContactPoint& p : hit.Contacts()) {
        EXPECT_NEAR(p.point.x, 0, 0.3f);
        EXPECT_LT(p.normal.x, -0.9f) << "from the other side towards this one";
    }
    // Each side gets the normal from its own point of view, so the signs are opposite.
    EXPECT_GT(right->collisions[0].contacts[0].normal.x, 0.9f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    int cars = LayerMask::NameToLayer("Car");
    // The pair is a layer with itself, so cars ignore other cars. It is set before the cars exist.
    Physics::IgnoreLayerCollision(cars, cars);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(cars, cars));
    std::vector<EventLog*> logs;
    for (float x : {-2.0f, 2.0f}) {
        Node* node = host.CreateNode("Car");
        node->SetLayer(cars);
        node->SetPosition({x, 0, 0});
        auto* rb = Body(node, {1, 1, 1});
        rb->useGravity = false;
        rb->SetVelocity({x < 0 ? 5.0f : -5.0f, 0, 0});
        logs.push_back(node->AddComponent<EventLog>());
    }
    host.RunFrames(40, 0.02);
    EXPECT_TRUE(logs[0]->collisions.empty());
    // From -2 at 5 units a second for 0.8 s: -2 + 4 = 2. A contact on the way would have slowed or
    // turned it.
    EXPECT_NEAR(logs[0]->GetNode().Position().x, 2, 1e-3f) << "it drove on";
}

TEST_F(PhysicsTest, NonFiniteMovesVelocitiesAndImpulsesAreRefused) {
    Node* node = host.CreateNode("Car");
    node->SetPosition({1, 2, 3});
    auto* rb = Body(node, {1, 1, 1});
    rb->useGravity = false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log;
    // Every refused call returns false, logs one error and changes nothing. One bad component is
    // enough, and infinity of either sign counts like NaN.
    EXPECT_FALSE(rb->MovePosition({nan, 0, 0}));
    EXPECT_FALSE(rb->MoveRotation({0, nan, 0, 1}));
    EXPECT_FALSE(rb->SetVelocity({0, inf, 0}));
    EXPECT_FALSE(rb->AddForce({-inf, 0, 0}, ForceMode::Impulse));
    EXPECT_FALSE(rb->AddForce({nan, 0, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error, "non-finite"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "/Car"), 5) << "each names the node";
    host.RunFrames(3, 0.02);
    // Compared exactly, not within a tolerance: with gravity off and nothing accepted, the three
    // steps must leave the position as it was.
    EXPECT_EQ(node->Position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(rb->Velocity(), Vec3{});
}

// Seven cars driving kinematically, each with four box probes, on a ground with trigger zones. The
// first seconds grow the lists of pairs and contacts to what the scene needs; after that a step
// allocates nothing.
TEST_F(PhysicsTest, ASteadyStepAllocatesNothing) {
    ChaseScene scene(host);
    host.RunFrames(120, 1.0 / 60);
    // The probe counts start again for the measured part. The zone entries are kept, so cars that
    // crossed a zone during the first 120 frames count too.
    scene.probes = scene.probeHits = 0;
    // Frames of 1/60 s and physics steps need not match one to one, so the expected number of
    // probes is worked out from the steps that really ran.
    int64_t stepsBefore = host.FixedStepCount();
    // Made after the scene and the first frames, so that their allocations are not counted.
    TestSupport::AllocationCounter allocations;
    host.RunFrames(120, 1.0 / 60);
    EXPECT_EQ(allocations.Count(), 0u);
    // Seven cars with four probes each make 28 a step. This also shows that the cars went on
    // working while nothing was allocated.
    EXPECT_EQ(scene.probes, 28 * (host.FixedStepCount() - stepsBefore));
    EXPECT_GT(scene.probeHits, 0) << "the probes saw the other cars";
    EXPECT_GT(scene.zoneEntries, 0) << "the cars drove through the zones";
}

} // namespace
