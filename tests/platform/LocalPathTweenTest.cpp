// The local Catmull-Rom path tween: where the node stands along the curve, the ease applied to the
// share of the length, and a warm runner making another such tween without allocating.
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Platform;

namespace {

bool Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

class LocalPathTweenTest : public ::testing::Test {
protected:
    Host host;
    Node* parent = host.CreateNode("Parent");
    Node* node = parent->AddChild("N");
    void SetUp() override { parent->SetPosition({1000, 1000, 0}); }
    void Run(int steps) { host.RunFrames(steps, 0.1); }
};

TEST_F(LocalPathTweenTest, TheNodeRunsTheCurveAtAnEvenSpeedInLocalSpace) {
    // A straight line: the curve is the line, so the even speed is easy to read off.
    const std::array<Vec3, 3> points{Vec3{0, 0, 0}, Vec3{100, 0, 0}, Vec3{300, 0, 0}};
    Tweens::DoLocalCatmullRomPath(node, points, 1);
    EXPECT_TRUE(Near(node->LocalPosition(), {0, 0, 0}));
    const float expected[] = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300};
    for (float x : expected) {
        Run(1);
        EXPECT_NEAR(node->LocalPosition().x, x, 1.5f);
        EXPECT_NEAR(node->LocalPosition().y, 0, 1e-3f);
    }
    EXPECT_TRUE(Near(node->LocalPosition(), {300, 0, 0}));
    EXPECT_EQ(host.Tweens().ActiveCount(), 0u);
}

TEST_F(LocalPathTweenTest, TheEaseShapesTheShareOfTheLength) {
    const std::array<Vec3, 2> points{Vec3{0, 0, 0}, Vec3{0, 200, 0}};
    Tweens::DoLocalCatmullRomPath(node, points, 1, &Tweens::InOutQuad);
    Run(3);
    EXPECT_NEAR(node->LocalPosition().y, 200 * Tweens::InOutQuad(0.3f), 0.5f);
    Run(7);
    EXPECT_TRUE(Near(node->LocalPosition(), {0, 200, 0}));
}

TEST_F(LocalPathTweenTest, AWarmRunnerMakesAndRunsAnotherPathWithoutAllocating) {
    const std::array<Vec3, 5> points{Vec3{0, 0, 0}, Vec3{50, 80, 0}, Vec3{100, -40, 0}, Vec3{150, 60, 0}, Vec3{200, 0, 0}};
    Tweens::DoLocalCatmullRomPath(node, points, 1, &Tweens::InOutQuad).OnComplete([] {});
    Run(12);
    TestSupport::AllocationCounter allocations;
    Tweens::DoLocalCatmullRomPath(node, points, 1, &Tweens::InOutQuad).OnComplete([] {});
    Run(12);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_TRUE(Near(node->LocalPosition(), {200, 0, 0}));
}

} // namespace
