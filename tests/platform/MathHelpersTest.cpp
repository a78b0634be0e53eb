#include "platform/Host.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathHelpers, ClampTestsTheLowBoundFirstSoCrossedBoundsAreDefined) {
    struct Case {
        float v, lo, hi, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 5},   {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
        // Crossed: below the low bound gives it, anything else above the high bound gives that.
        {1, 5, 2, 5},    {3, 5, 2, 5},   {6, 5, 2, 2},   {5, 5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " in [" << c.lo << ", " << c.hi << "]");
        EXPECT_EQ(ClampLowFirst(c.v, c.lo, c.hi), c.expected);
    }
    EXPECT_EQ(ClampLowFirst(Vec3{-5, 5, 50}, Vec3{0, 0, 0}, Vec3{10, 10, 10}), (Vec3{0, 5, 10}));
}

TEST(MathHelpers, SmoothDampFollowsTheCriticallyDampedStepAndStopsAtTheTarget) {
    struct Case {
        float current, target, velocity, smoothTime, dt;
        float expected, expectedVelocity;
    };
    // The step by hand: omega = 2 / T, x = omega dt, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
    auto step = [](float c, float t, float v, float T, float dt, float& outV) {
        const double omega = 2.0 / T, x = omega * dt, e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
        const double change = c - t, temp = (v + omega * change) * dt;
        outV = static_cast<float>((v - omega * temp) * e);
        return static_cast<float>(t + (change + temp) * e);
    };
    float v1 = 0, v2 = 0;
    const float far = step(0, 10, 0, 0.5f, 0.02f, v1);
    const float back = step(10, 4, -3, 1, 0.1f, v2);
    const Case cases[] = {
        {0, 10, 0, 0.5f, 0.02f, far, v1},
        {10, 4, -3, 1, 0.1f, back, v2},
        // A step that would pass the target lands on it and stops.
        {9.99f, 10, 50, 0.5f, 0.02f, 10, 0},
        // From above, landing on or below the target counts as passing it.
        {10, 10, 0, 0.5f, 0.02f, 10, 0},
        {10.001f, 10, -5, 0.5f, 0.02f, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " v " << c.velocity);
        float velocity = c.velocity;
        EXPECT_NEAR(SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.dt), c.expected, 1e-4f);
        EXPECT_NEAR(velocity, c.expectedVelocity, 1e-3f);
    }
    // A smooth time of 0 counts as 0.0001: one step of a frame all but reaches the target.
    float velocity = 0;
    EXPECT_NEAR(SmoothDamp(0, 1, velocity, 0, 1.0f / 60), 1, 1e-4f);
    // Repeated steps converge without passing it.
    float x = 0;
    velocity = 0;
    for (int i = 0; i < 200; ++i) {
        x = SmoothDamp(x, 5, velocity, 0.5f, 0.02f);
        ASSERT_LE(x, 5);
    }
    EXPECT_NEAR(x, 5, 1e-3f);
}

TEST(MathHelpers, ApproxEqualIsRelativeWithATinyFloor) {
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {1, 1, true},
        {1, 1.0000005f, true},
        {1, 1.000002f, false},
        {1000000, 1000000.5f, true}, // a millionth of a million
        {1000000, 1000002, false},
        {0, 0, true},
        {0, 1e-44f, true}, // under the floor of eight denormals
        {0, 1e-6f, false},
        {-5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " ~ " << c.b);
        EXPECT_EQ(ApproxEqual(c.a, c.b), c.equal);
        EXPECT_EQ(ApproxEqual(c.b, c.a), c.equal);
    }
}

TEST(MathHelpers, VectorsAreEqualBelowASquaredDistanceOf1e10) {
    EXPECT_TRUE((Vec3{1, 2, 3} == Vec3{1, 2, 3}));
    EXPECT_TRUE((Vec3{0, 0, 0} == Vec3{9e-6f, 0, 0}));    // 8.1e-11
    EXPECT_FALSE((Vec3{0, 0, 0} == Vec3{1.1e-5f, 0, 0})); // 1.21e-10
    EXPECT_TRUE((Vec3{0, 0, 0} == Vec3{5e-6f, 5e-6f, 5e-6f}));  // 7.5e-11
    EXPECT_FALSE((Vec3{0, 0, 0} == Vec3{6e-6f, 6e-6f, 6e-6f})); // 1.08e-10
    EXPECT_TRUE((Vec2{3, 4} == Vec2{3, 4.000009f}));
    EXPECT_TRUE((Vec2{3, 4} != Vec2{3, 4.00002f}));
}

TEST(MathHelpers, CheckedTruncSaturatesAndMapsNonNumbersToZero) {
    struct Case {
        float v;
        int32_t expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {30.9f, 30},
        {-30.9f, -30},
        {0.5f, 0},
        {std::nanf(""), 0},
        {inf, 0},
        {-inf, 0},
        {3e9f, std::numeric_limits<int32_t>::max()},
        {-3e9f, std::numeric_limits<int32_t>::min()},
        {2147483648.0f, std::numeric_limits<int32_t>::max()},
        {-2147483648.0f, std::numeric_limits<int32_t>::min()},
        {2147483520.0f, 2147483520}, // the largest float below 2^31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(CheckedTrunc(c.v), c.expected);
    }
}

TEST(MathHelpers, LookRotationTurnsForwardOntoTheDirectionWithUpKeptUp) {
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}, {0, 1, 0}, {0, -1, 0}};
    for (Vec3 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const Quat q = Quat::LookRotation(d);
        ExpectNear(q * Vec3{0, 0, 1}, d.Normalized());
        // Right stays level unless forward runs along up.
        if (std::fabs(d.Normalized().y) < 0.99f) {
            EXPECT_NEAR((q * Vec3{1, 0, 0}).y, 0, 1e-4f);
            EXPECT_GT((q * Vec3{0, 1, 0}).y, 0);
        }
    }
    EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());
    ExpectNear(Quat::LookRotation({1, 0, 0}).EulerAngles(), {0, 90, 0});
}

TEST(MathHelpers, NlerpClampsAndTakesTheShorterArc) {
    const Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(Quat::Nlerp(a, b, 0.5f), Quat::Euler(0, 45, 0)), 0, 0.01f);
    EXPECT_NEAR(Quat::Angle(Quat::Nlerp(a, b, 2), b), 0, 0.01f);
    EXPECT_NEAR(Quat::Angle(Quat::Nlerp(a, b, -1), a), 0, 0.01f);
    // b written as -b is the same rotation: the result still lies between them.
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quat::Angle(Quat::Nlerp(a, negB, 0.5f), Quat::Euler(0, 45, 0)), 0, 0.01f);
    const Quat n = Quat::Nlerp(a, b, 0.3f);
    EXPECT_NEAR(Quat::Dot(n, n), 1, 1e-5f);
}

TEST(MathHelpers, RotateTurnsAboutOwnOrWorldAxes) {
    Host host;
    Node* parent = host.CreateNode("Parent");
    parent->SetEulerAngles({0, 90, 0});
    Node* node = parent->AddChild("Node");
    node->Rotate({0, 0, 1}, 90);
    // About its own forward (the world's +X here): its right turns up.
    ExpectNear(node->Right(), {0, 1, 0});
    // Pitching down: about its own right it looks down, about the world's X (its forward) not at all.
    node->SetLocalRotation(Quat::Identity());
    node->Rotate({90, 0, 0}, Space::Self);
    ExpectNear(node->Forward(), {0, -1, 0});
    node->SetLocalRotation(Quat::Identity());
    node->Rotate({90, 0, 0}, Space::World);
    ExpectNear(node->Forward(), {1, 0, 0});
    node->Rotate({0, 1, 0}, -90, Space::World);
    ExpectNear(node->Forward(), {0, 0, 1});
    node->SetLocalRotation(Quat::Identity());
    node->Rotate({0, 30, 0});
    node->Rotate({0, 30, 0});
    ExpectNear(node->LocalEulerAngles(), {0, 60, 0}, 1e-3f);
}

} // namespace
