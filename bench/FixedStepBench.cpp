// One fixed step of a chase: seven kinematic cars driving in three lanes, each probing ahead,
// behind and to both sides with box overlaps (28 probes a step), over a ground with two trigger
// zones. The goal is under 20 us a step; a warm step allocates nothing, and a run that sees an
// allocation reports an error. Beside a real virtual call measured in the same run.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"
#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Physics.h"
#include "platform/ResourceFolder.h"
#include "platform/Rigidbody.h"
#include "support/TableAssets.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Platform;

constexpr int StepsPerRound = 100;
constexpr double GoalMicros = 20;

int g_probes = 0;

class Driver final : public Behaviour {
public:
    void FixedUpdate() override {
        auto* rb = GetNode().GetComponent<Rigidbody>();
        Vec3 at = rb->Position();
        // Back to the start line now and then, so that the cars keep meeting.
        Vec3 next = at.x > 300 ? Vec3{0, at.y, at.z} : at + Vec3{speed * 0.02f, 0, 0};
        rb->MovePosition(next);
        const Vec3 offsets[4] = {{3, 0, 0}, {-3, 0, 0}, {0, 0, 3}, {0, 0, -3}};
        Collider* hits[Physics::kMaxOverlaps] = {};
        for (const Vec3& o : offsets) {
            Physics::OverlapBox(at + o, {1.5f, 0.5f, 1}, Quat::Identity(), mask, hits);
            ++g_probes;
        }
    }
    float speed = 20;
    int mask = 0;
};

void BuildChase(Host& host) {
    Node* ground = host.CreateNode("Ground");
    ground->SetLayer(LayerMask::NameToLayer("Ground"));
    ground->SetPosition({200, -1, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 12});
    for (float x : {30.0f, 160.0f}) {
        Node* zone = host.CreateNode("Zone");
        zone->SetPosition({x, 0, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({2, 4, 12});
        box->SetIsTrigger(true);
    }
    int carLayer = LayerMask::NameToLayer("Car");
    for (int i = 0; i < 7; ++i) {
        Node* car = host.CreateNode("Car" + std::to_string(i));
        car->SetLayer(carLayer);
        car->SetPosition({static_cast<float>(i) * 4, 0, static_cast<float>(i % 3 - 1) * 3});
        car->AddComponent<BoxCollider>()->SetSize({4, 1, 2});
        car->AddComponent<Rigidbody>()->isKinematic = true;
        auto* driver = car->AddComponent<Driver>();
        driver->speed = 20 + static_cast<float>((i * 7) % 5) * 3;
        driver->mask = 1 << carLayer;
    }
}

void BM_ChaseFixedStep(benchmark::State& state) {
    SetLogSink([](LogLevel, std::string_view) {});
    ResourceFolder::SetDataDirectory(TestSupport::DataDir());
    {
        Host host;
        BuildChase(host);
        host.RunFrames(1500, Host::FixedDeltaTime()); // warm: two laps, every pair and query seen
        BenchSupport::Side steps{[&host](BenchSupport::Stopwatch& watch) {
                                     watch.Start();
                                     host.RunFrames(StepsPerRound, Host::FixedDeltaTime());
                                     watch.Stop();
                                 },
                                 StepsPerRound};
        g_probes = 0;
        size_t rounds = BenchSupport::CompareWithVirtualCall(state, steps);
        if (state.counters["allocs"] != 0) state.SkipWithError("a fixed step allocated");
        if (g_probes != static_cast<int>(rounds) * StepsPerRound * 28) state.SkipWithError("a step did not probe 28 times");
        state.counters["goal_ns"] = GoalMicros * 1000;
        state.SetLabel("per fixed step (a frame of 0.02 s): 7 cars, 28 probes, a ground, 2 zones; anchor: a virtual call");
    }
    SetLogSink({});
}
BENCHMARK(BM_ChaseFixedStep)->UseManualTime();

} // namespace
