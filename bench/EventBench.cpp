// Event bus costs per handler, each beside a plain virtual call per handler measured in the same
// run ("x_virtual" is the ratio), and the cost of a dynamic publish that reaches no subscriber.
#include "BenchCore.h"

#include "core/AEvent.h"
#include "core/DynamicEvent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/EntityScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

using namespace Quarvel;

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

// The baseline: a handler interface called directly.
class PlainHandler {
public:
    virtual ~PlainHandler() = default;
    virtual void OnEvent(EntityScene& scene, BenchEvent<0> a) = 0;
};
// Two classes taken in turn and kept out of line, so the calls stay real indirect calls.
class PlainHandlerA final : public PlainHandler {
public:
    __attribute__((noinline)) void OnEvent(EntityScene&, BenchEvent<0> a) override { g_sink += a.value; }
};
class PlainHandlerB final : public PlainHandler {
public:
    __attribute__((noinline)) void OnEvent(EntityScene&, BenchEvent<0> a) override { g_sink -= a.value; }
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

using BenchCore::Clock;
using BenchCore::NanosPer;

// ns per call of the virtual baseline, by handler count.
std::map<int, double>& Baseline() {
    static std::map<int, double> baseline;
    return baseline;
}

void Report(benchmark::State& state, Clock::duration total, int handlers) {
    double ns = NanosPer(total, static_cast<double>(state.iterations()) * handlers);
    state.counters["ns_per_handler"] = ns;
    auto it = Baseline().find(handlers);
    if (it != Baseline().end() && it->second > 0) state.counters["x_virtual"] = ns / it->second;
}

__attribute__((noinline)) void CallAll(const std::vector<std::unique_ptr<PlainHandler>>& handlers, EntityScene& scene) {
    for (const auto& handler : handlers) handler->OnEvent(scene, BenchEvent<0>{1});
}

void BM_VirtualCallPerHandler(benchmark::State& state) {
    Boot();
    int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainHandler>> handlers;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0) handlers.push_back(std::make_unique<PlainHandlerA>());
        else handlers.push_back(std::make_unique<PlainHandlerB>());
    }
    EntityScene& scene = *Root::Instance()->EntityScene();
    auto start = Clock::now();
    for (auto _ : state) {
        CallAll(handlers, scene);
        benchmark::ClobberMemory();
    }
    Clock::duration total = Clock::now() - start;
    Baseline()[n] = NanosPer(total, static_cast<double>(state.iterations()) * n);
    state.counters["ns_per_handler"] = Baseline()[n];
    Shutdown();
}
BENCHMARK(BM_VirtualCallPerHandler)->Arg(1)->Arg(8);

template <int N>
void BM_Publish(benchmark::State& state) {
    Boot();
    EntityEventSystem* events = EntityEventSystem::Instance();
    EntityScene& scene = *Root::Instance()->EntityScene();
    auto start = Clock::now();
    for (auto _ : state) events->Publish(scene, BenchEvent<N>{1});
    Report(state, Clock::now() - start, N);
    Shutdown();
}
BENCHMARK_TEMPLATE(BM_Publish, 1);
BENCHMARK_TEMPLATE(BM_Publish, 8);

// Handlers that finish at once: the awaited task is complete when PublishAsync returns.
KivVoid AwaitPublishLoop(benchmark::State* state, EntityEventSystem* events, EntityScene* scene) {
    for (auto _ : *state) co_await events->PublishAsync(*scene, BenchEvent<8>{1});
}

void BM_PublishAsyncSynchronousHandlers(benchmark::State& state) {
    Boot();
    auto start = Clock::now();
    AwaitPublishLoop(&state, EntityEventSystem::Instance(), Root::Instance()->EntityScene());
    Report(state, Clock::now() - start, 8);
    Shutdown();
}
BENCHMARK(BM_PublishAsyncSynchronousHandlers);

// Eight handlers that each wait; the publisher resumes when the last gate opens.
KivTask<> AwaitWaitingHandlers(EntityEventSystem* events, EntityScene* scene) {
    co_await events->PublishAsync(*scene, WaitEvent{});
}

void BM_PublishAsyncWaitingHandlers(benchmark::State& state) {
    Boot();
    EntityEventSystem* events = EntityEventSystem::Instance();
    EntityScene* scene = Root::Instance()->EntityScene();
    g_gates.reserve(8);
    auto start = Clock::now();
    for (auto _ : state) {
        KivTask<> publisher = AwaitWaitingHandlers(events, scene);
        for (KivTaskCompleter<>& gate : g_gates) std::exchange(gate, {}).SetResult();
        g_gates.clear();
        benchmark::DoNotOptimize(publisher.IsCompleted());
    }
    Report(state, Clock::now() - start, 8);
    Shutdown();
}
BENCHMARK(BM_PublishAsyncWaitingHandlers);

// A dynamic event with a handler whose receiver class has no subscriber.
void BM_DynamicPublishNoSubscriber(benchmark::State& state) {
    Boot();
    DynamicEventSystem* bus = DynamicEventSystem::Instance();
    EntityScene& scene = *Root::Instance()->EntityScene();
    for (auto _ : state) bus->Publish(scene, BenchDynamicEvent{});
    Shutdown();
}
BENCHMARK(BM_DynamicPublishNoSubscriber);

} // namespace
