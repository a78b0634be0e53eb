// One seed plays out alike: the same poses at every step, run after run, at any frame rate, and
// after a scene reload in the same process.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Platform;
using namespace physicstest;

namespace {

constexpr int kSteps = 150;

// A small seeded generator of the test's own.
struct Lcg {
    uint32_t state;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; } // 0 <= u < 1
};

// Every step: a seeded impulse on one of the bodies every fifth step, then the poses the step began
// with appended, bit for bit.
class PoseRecorder : public Behaviour {
public:
    PoseRecorder() { executionOrder = 100; }
    void FixedUpdate() override {
        if (static_cast<int>(poses->size()) >= kSteps) return;
        std::vector<float> step;
        for (Rigidbody* rb : bodies) {
            Vec3 p = rb->Position();
            Quat q = rb->Rotation();
            step.insert(step.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        poses->push_back(step);
        if (poses->size() % 5 == 0) {
            Rigidbody* rb = bodies[random.Next() % bodies.size()];
            rb->AddForce({random.Unit() * 8 - 4, random.Unit() * 6, random.Unit() * 8 - 4}, ForceMode::Impulse);
        }
    }
    std::vector<Rigidbody*> bodies;
    std::vector<std::vector<float>>* poses = nullptr;
    Lcg random{1};
};

// Boxes and balls dropped onto a ground, some with drag, into each other, and a kinematic pusher
// driving through them.
void BuildScene(Host& host, uint32_t seed, std::vector<std::vector<float>>* poses) {
    Physics::SetGravity({0, -30, 0});
    Node* ground = host.CreateNode("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    auto* recorder = ground->AddComponent<PoseRecorder>();
    recorder->poses = poses;
    recorder->random.state = seed;
    for (int i = 0; i < 6; ++i) {
        Node* node = host.CreateNode("Body" + std::to_string(i));
        node->SetPosition({static_cast<float>(i % 3) * 0.6f - 0.6f, 1.0f + static_cast<float>(i) * 1.1f, static_cast<float>(i % 2) * 0.4f});
        node->SetEulerAngles({0, static_cast<float>(i) * 17, static_cast<float>(i) * 5});
        if (i % 2 == 0)
            node->AddComponent<BoxCollider>();
        else
            node->AddComponent<SphereCollider>();
        auto* rb = node->AddComponent<Rigidbody>();
        rb->mass = 1 + static_cast<float>(i) * 0.5f;
        rb->drag = i < 3 ? 0.0f : 0.8f;
        recorder->bodies.push_back(rb);
    }
    Node* pusher = host.CreateNode("Pusher");
    pusher->SetPosition({-8, 0.5f, 0});
    pusher->AddComponent<BoxCollider>()->SetSize({1, 1, 3});
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    recorder->bodies.push_back(rb);
    struct Push : Behaviour {
        void FixedUpdate() override {
            auto* body = GetNode().GetComponent<Rigidbody>();
            body->MovePosition(body->Position() + Vec3{0.08f, 0, 0});
        }
    };
    pusher->AddComponent<Push>();
}

std::vector<std::vector<float>> RunAt(double frameDelta, uint32_t seed) {
    std::vector<std::vector<float>> poses;
    ShippedLayers layers;
    Host host;
    BuildScene(host, seed, &poses);
    while (static_cast<int>(poses.size()) < kSteps) host.RunFrames(1, frameDelta);
    return poses;
}

bool SameBits(const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() || std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(float)) != 0) return false;
    return true;
}

TEST(PhysicsDeterminism, ASeedGivesTheSamePosesEveryRunAndAtEveryFrameRate) {
    const auto reference = RunAt(0.02, 7);
    ASSERT_EQ(reference.size(), static_cast<size_t>(kSteps));
    EXPECT_NE(reference.front(), reference.back()) << "the bodies moved";
    EXPECT_TRUE(SameBits(RunAt(0.02, 7), reference)) << "a second run";
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        EXPECT_TRUE(SameBits(RunAt(1.0 / fps, 7), reference));
    }
    EXPECT_FALSE(SameBits(RunAt(0.02, 8), reference)) << "another seed plays differently";
}

// Loads the scene `times` times in one host and records each run.
std::vector<std::vector<std::vector<float>>> RunLoads(int times) {
    std::vector<std::vector<float>> poses;
    ShippedLayers layers;
    Host host;
    host.RegisterScene("Run", [&](Host& h) { BuildScene(h, 7, &poses); });
    std::vector<std::vector<std::vector<float>>> runs;
    for (int i = 0; i < times; ++i) {
        poses.clear();
        host.LoadScene("Run");
        host.RunFrames(1, 0);
        while (static_cast<int>(poses.size()) < kSteps) host.RunFrames(1, 1.0 / 60);
        runs.push_back(poses);
        // Left behind by a run: without the reset at the next load, every body would fall through.
        Physics::IgnoreLayerCollision(0, 0);
        Physics::SetGravity({0, 5, 0});
    }
    return runs;
}

// The world starts afresh at a scene load, so a second run in the process replays the first.
TEST(PhysicsDeterminism, ASceneReloadReplaysTheFirstRun) {
    auto runs = RunLoads(3);
    EXPECT_TRUE(SameBits(runs[1], runs[0]));
    EXPECT_TRUE(SameBits(runs[2], runs[0]));
    EXPECT_TRUE(SameBits(RunLoads(1)[0], runs[0])) << "as in a fresh process";
}

} // namespace
