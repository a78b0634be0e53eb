// Event bus costs per handler reached, each beside a real virtual call measured in the same run,
// and the cost of a dynamic publish that reaches no subscriber.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/AEvent.h"
#include "core/DynamicEvent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/EntityScene.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

using namespace Quarvel;
using BenchSupport::Side;
using BenchSupport::Stopwatch;

namespace {

template <int N>
struct BenchEvent {
    int value = 0;
};

int g_sink = 0;

template <int N, int I>
class BenchHandler final : public AEvent<BenchEvent<N>> {
protected:
    KivTask<> Run(EntityScene&, BenchEvent<N> a) override {
        g_sink += a.value;
        co_return;
    }
};

// Handlers that wait for the gate the benchmark opens after publishing.
std::vector<KivTaskCompleter<>> g_gates;

struct WaitEvent {};
template <int I>
class BenchWaitingHandler final : public AEvent<WaitEvent> {
protected:
    KivTask<> Run(EntityScene&, WaitEvent) override {
        KivTask<> gate = KivTask<>::Create(true);
        g_gates.push_back(gate.Completer());
        co_await std::move(gate);
        ++g_sink;
    }
};

class BenchReceiver final : public Entity {
    KIV_ENTITY(BenchReceiver)
};
struct BenchDynamicEvent {};
class BenchDynamicHandler final : public ADynamicEvent<BenchReceiver, BenchDynamicEvent> {
protected:
    KivTask<> Run(BenchReceiver&, BenchDynamicEvent) override {
        ++g_sink;
        co_return;
    }
};

template <int N, int... I>
void RegisterHandlers(TypeRegistry& r, std::integer_sequence<int, I...>) {
    (r.Event<BenchHandler<N, I>>(), ...);
}
template <int... I>
void RegisterWaiting(TypeRegistry& r, std::integer_sequence<int, I...>) {
    (r.Event<BenchWaitingHandler<I>>(), ...);
}

void Boot() {
    BenchCore::Boot([](TypeRegistry& r) {
        RegisterHandlers<1>(r, std::make_integer_sequence<int, 1>());
        RegisterHandlers<8>(r, std::make_integer_sequence<int, 8>());
        RegisterWaiting(r, std::make_integer_sequence<int, 8>());
        r.Entity<BenchReceiver>();
        r.DynamicEvent<BenchDynamicHandler>(SceneType::All);
    });
    Game::AddSingleton<DynamicEventSystem>();
    Game::AddSingleton<DynamicEventTypeSystem>();
}

void Shutdown() {
    g_gates.clear();
    BenchCore::Shutdown();
}

constexpr int Rounds = 200; // publishes per round

// Rounds of publishes reaching `handlers` handlers each, per handler, beside a virtual call.
void Measure(benchmark::State& state, int handlers, void (*publishes)(EntityEventSystem&, EntityScene&),
             const char* label = "per handler reached; anchor: a virtual call") {
    Boot();
    BenchSupport::IndirectCalls calls = BenchSupport::IndirectCalls::OnPlain(1000);
    EntityEventSystem* events = EntityEventSystem::Instance();
    EntityScene* scene = Root::Instance()->EntityScene();
    Side figure{[=](Stopwatch& watch) {
                    watch.Start();
                    publishes(*events, *scene);
                    watch.Stop();
                },
                static_cast<double>(Rounds * handlers)};
    BenchSupport::Compare(state, figure, BenchSupport::Timed(calls));
    state.SetLabel(label);
    Shutdown();
}

template <int N>
void BM_Publish(benchmark::State& state) {
    Measure(state, N, [](EntityEventSystem& events, EntityScene& scene) {
        for (int i = 0; i < Rounds; ++i) events.Publish(scene, BenchEvent<N>{1});
    });
}
BENCHMARK_TEMPLATE(BM_Publish, 1)->UseManualTime();
BENCHMARK_TEMPLATE(BM_Publish, 8)->UseManualTime();

// Handlers that finish at once: the awaited task is complete when PublishAsync returns.
KivVoid AwaitPublishes(EntityEventSystem* events, EntityScene* scene) {
    for (int i = 0; i < Rounds; ++i) co_await events->PublishAsync(*scene, BenchEvent<8>{1});
}

void BM_PublishAsyncSynchronousHandlers(benchmark::State& state) {
    Measure(state, 8, [](EntityEventSystem& events, EntityScene& scene) { AwaitPublishes(&events, &scene); });
}
BENCHMARK(BM_PublishAsyncSynchronousHandlers)->UseManualTime();

// Eight handlers that each wait; the publisher resumes when the last gate opens.
KivTask<> AwaitWaitingHandlers(EntityEventSystem* events, EntityScene* scene) {
    co_await events->PublishAsync(*scene, WaitEvent{});
}

void BM_PublishAsyncWaitingHandlers(benchmark::State& state) {
    g_gates.reserve(8);
    Measure(state, 8, [](EntityEventSystem& events, EntityScene& scene) {
        for (int i = 0; i < Rounds; ++i) {
            KivTask<> publisher = AwaitWaitingHandlers(&events, &scene);
            for (KivTaskCompleter<>& gate : g_gates) std::exchange(gate, {}).SetResult();
            g_gates.clear();
            benchmark::DoNotOptimize(publisher.IsCompleted());
        }
    });
}
BENCHMARK(BM_PublishAsyncWaitingHandlers)->UseManualTime();

// A dynamic event with a handler whose receiver class has no subscriber; per publish.
void BM_DynamicPublishNoSubscriber(benchmark::State& state) {
    Measure(state, 1, [](EntityEventSystem&, EntityScene& scene) {
        DynamicEventSystem* bus = DynamicEventSystem::Instance();
        for (int i = 0; i < Rounds; ++i) bus->Publish(scene, BenchDynamicEvent{});
    }, "per publish; anchor: a virtual call");
}
BENCHMARK(BM_DynamicPublishNoSubscriber)->UseManualTime();

} // namespace
