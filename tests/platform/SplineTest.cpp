/*
 * Checks that a spline turns a percent of its length into a world position and a position back
 * into a percent, and that a projector keeps this up for a moving node. The input tests then
 * sample buttons frame by frame. The spline tests build their curves through the fixture's host;
 * the input tests work on static state that has to be reset around each of them.
 */
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Spline.h"
#include "platform/SplineProjector.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A failure is reported at the lines of this helper, not the caller's, so loops that call it need
// a trace to tell which case failed.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A straight open line of three points 10 apart, and a square loop of side 10.
class SplineTest : public ::testing::Test {
protected:
    Host host;
    Spline* Line() {
        Spline* s = host.CreateNode("Line")->AddComponent<Spline>();
        s->points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
        return s;
    }
    Spline* Square() {
        Spline* s = host.CreateNode("Square")->AddComponent<Spline>();
        s->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
        s->closed = true;
        return s;
    }
};

// An open spline clamps its percent: -0.5 gives the first point and 1.5 the last. Inside, 0.25 of
// the length 20 is z = 5.
TEST_F(SplineTest, OpenSplineRunsThroughItsEndsAndMiddleByLength) {
    Spline* s = Line();
    struct Case {
        double percent;
        Vec3 expected;
    } cases[] = {{0, {0, 0, 0}}, {0.5, {0, 0, 10}}, {0.25, {0, 0, 5}}, {1, {0, 0, 20}}, {-0.5, {0, 0, 0}}, {1.5, {0, 0, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ExpectNear(s->Evaluate(c.percent), c.expected);
    }
    EXPECT_NEAR(s->Length(), 20, 1e-3);
}

// The four sides are alike, so each corner falls on a quarter of the length. Unlike the open
// spline, a closed one wraps: 1 is the start again and 1.25 is the same as 0.25.
TEST_F(SplineTest, ClosedSplineWrapsAtItsSeamAndPassesEveryPoint) {
    Spline* s = Square();
    ExpectNear(s->Evaluate(0), {0, 0, 0});
    ExpectNear(s->Evaluate(1), {0, 0, 0});
    ExpectNear(s->Evaluate(0.25), {10, 0, 0}, 0.05f);
    ExpectNear(s->Evaluate(0.5), {10, 0, 10}, 0.05f);
    ExpectNear(s->Evaluate(1.25), s->Evaluate(0.25));
    // Just before and after the seam the curve is continuous.
    EXPECT_LT(Vec3::Distance(s->Evaluate(0.999), s->Evaluate(0.001)), 0.2f);
}

// The spline's own points stay empty, so its children stand in, placed by the digit in their
// names: P2 lies at z = 20. Project takes a world position: (103, 0, 15) is nearest to (100, 0,
// 15), which is 15 / 20 = 0.75 of the way.
TEST_F(SplineTest, TheNodeMovesThePointsAndChildrenServeAsPoints) {
    Node* node = host.CreateNode("Track");
    node->SetPosition({100, 0, 0});
    for (const char* name : {"P0", "P1", "P2"}) node->AddChild(name)->SetLocalPosition({0, 0, 10.f * static_cast<float>(name[1] - '0')});
    Spline* s = node->AddComponent<Spline>();
    ExpectNear(s->Evaluate(0.5), {100, 0, 10});
    EXPECT_NEAR(s->Project({103, 0, 15}), 0.75, 1e-3);
}

TEST_F(SplineTest, AProjectorFollowsItsNodeAlongTheSpline) {
    Spline* s = Line();
    Node* car = host.CreateNode("Car");
    auto* projector = car->AddComponent<SplineProjector>();
    EXPECT_EQ(projector->ResultPercent(), 0);
    car->SetPosition({2, 0, 15});
    // Setting the spline projects at once, without a frame. A later move of the car shows after
    // the next frame: z = 4 of 20 gives 0.2.
    projector->SetSpline(s);
    EXPECT_NEAR(projector->ResultPercent(), 0.75, 1e-3);
    car->SetPosition({0, 0, 4});
    host.RunFrames(1);
    EXPECT_NEAR(projector->ResultPercent(), 0.2, 1e-3);
}

TEST_F(SplineTest, FewerThanTwoPointsGiveTheNodeAndNoProgress) {
    Spline* s = host.CreateNode("Dot")->AddComponent<Spline>();
    s->GetNode().SetPosition({1, 2, 3});
    s->points = {{5, 5, 5}};
    ExpectNear(s->Evaluate(0.5), {1, 2, 3});
    EXPECT_EQ(s->Project({9, 9, 9}), 0);
}

class InputTest : public ::testing::Test {
protected:
    // Input is static, so a button left held by one test would otherwise still be held in the
    // next.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    Host host;
};

TEST_F(InputTest, AButtonReadsDownAndUpInOneFrameOnlyAndHeldMeanwhile) {
    struct Seen {
        bool held, down, up;
    };
    std::vector<Seen> seen;
    // The hook writes to a local of this test by reference, so no frame may run on the host once
    // the test body has ended.
    host.AddFrameHook(FramePhase::Input, [&] {
        seen.push_back({Input::GetButton("Player1MainAction"), Input::GetButtonDown("Player1MainAction"), Input::GetButtonUp("Player1MainAction")});
    });
    // A change made between frames shows in the next one: pressed before the first frame, the
    // button is down there and merely held in the second; released before the third, it is up
    // there and idle in the fourth.
    Input::SetButton("Player1MainAction", true);
    host.RunFrames(2);
    Input::SetButton("Player1MainAction", false);
    host.RunFrames(2);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].held && seen[0].down && !seen[0].up);
    EXPECT_TRUE(seen[1].held && !seen[1].down && !seen[1].up);
    EXPECT_TRUE(!seen[2].held && !seen[2].down && seen[2].up);
    EXPECT_TRUE(!seen[3].held && !seen[3].down && !seen[3].up);
}

TEST_F(InputTest, AxesKeepTheirValueAndUnknownNamesReadNothing) {
    Input::SetAxis("Horizontal", -0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_FALSE(Input::GetButton("Nothing"));
    Input::SetButton("Player2AltAction", false); // no change: no up
    host.RunFrames(1);
    EXPECT_FALSE(Input::GetButtonUp("Player2AltAction"));
}

TEST(DeviceTest, TheGameRunsAsAPhone) { EXPECT_TRUE(Device::IsMobile()); }

} // namespace
