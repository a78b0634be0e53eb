// Entity costs per entity, each beside a plain virtual call over a vector of the same entities
// measured in the same run: "x_virtual" is the ratio.
#include "BenchCore.h"

#include "core/EntityScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

using namespace Quarvel;

namespace {

class BenchUnit : public Entity, public IUpdate {
    KIV_ENTITY(BenchUnit)
public:
    // The baseline: what a hand-written update over a vector would call.
    virtual void Tick() { ++ticks; }
    int ticks = 0;
    BenchUnit* victim = nullptr; // disposed by this one's update, when set
};
class BenchPooled : public Entity, public IAwake<int>, public IDestroy {
    KIV_ENTITY(BenchPooled)
public:
    int configId = 0;
};
class BenchPartA : public Entity, public IAwake<> {
    KIV_ENTITY(BenchPartA)
public:
    bool ready = false;
};
class BenchPartB : public Entity, public IAwake<> {
    KIV_ENTITY(BenchPartB)
public:
    bool ready = false;
};

class BenchUnitUpdate final : public UpdateSystem<BenchUnit> {
protected:
    void Update(BenchUnit& self) override {
        if (self.victim != nullptr) {
            self.victim->Dispose();
            self.victim = nullptr;
        }
    }
};
class BenchPooledAwake final : public AwakeSystem<BenchPooled, int> {
protected:
    void Awake(BenchPooled& self, int configId) override { self.configId = configId; }
};
class BenchPooledDestroy final : public DestroySystem<BenchPooled> {
protected:
    void Destroy(BenchPooled& self) override { self.configId = 0; }
};
class BenchPartAAwake final : public AwakeSystem<BenchPartA> {
protected:
    void Awake(BenchPartA& self) override { self.ready = true; }
};
class BenchPartBAwake final : public AwakeSystem<BenchPartB> {
protected:
    void Awake(BenchPartB& self) override { self.ready = true; }
};

void Boot() {
    BenchCore::Boot([](TypeRegistry& r) {
        r.Entity<BenchUnit>();
        r.Entity<BenchPooled>();
        r.Entity<BenchPartA>();
        r.Entity<BenchPartB>();
        r.System<BenchUnitUpdate>();
        r.System<BenchPooledAwake>();
        r.System<BenchPooledDestroy>();
        r.System<BenchPartAAwake>();
        r.System<BenchPartBAwake>();
    });
}

using BenchCore::Shutdown;

std::vector<BenchUnit*> MakeUnits(size_t n) {
    std::vector<BenchUnit*> units;
    units.reserve(n);
    EntityScene* scene = Root::Instance()->EntityScene();
    for (size_t i = 0; i < n; ++i) units.push_back(scene->AddChild<BenchUnit>());
    return units;
}

// ns per entity of the virtual-call baseline, by entity count.
std::map<size_t, double>& Baseline() {
    static std::map<size_t, double> baseline;
    return baseline;
}

using BenchCore::Clock;
using BenchCore::NanosPer;

void Report(benchmark::State& state, double nsPerEntity, size_t baselineCount) {
    state.counters["ns_per_entity"] = nsPerEntity;
    auto it = Baseline().find(baselineCount);
    if (it != Baseline().end() && it->second > 0) state.counters["x_virtual"] = nsPerEntity / it->second;
}

__attribute__((noinline)) void TickAll(const std::vector<BenchUnit*>& units) {
    for (BenchUnit* unit : units) unit->Tick();
}

void BM_VirtualBaseline(benchmark::State& state) {
    Boot();
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<BenchUnit*> units = MakeUnits(n);
    auto start = Clock::now();
    for (auto _ : state) {
        TickAll(units);
        benchmark::ClobberMemory();
    }
    Clock::duration total = Clock::now() - start;
    double ns = NanosPer(total, static_cast<double>(state.iterations()) * static_cast<double>(n));
    Baseline()[n] = ns;
    state.counters["ns_per_entity"] = ns;
    Shutdown();
}

void BM_UpdatePass(benchmark::State& state) {
    Boot();
    size_t n = static_cast<size_t>(state.range(0));
    MakeUnits(n);
    EntityEventSystem* events = EntityEventSystem::Instance();
    auto start = Clock::now();
    for (auto _ : state) events->Update();
    Clock::duration total = Clock::now() - start;
    Report(state, NanosPer(total, static_cast<double>(state.iterations()) * static_cast<double>(n)), n);
    Shutdown();
}

// Times update passes over units of which every second one is disposed by `prepare` (before the
// pass or during it); the disposed half is made again between passes (not timed), queued behind
// the survivors.
void MeasureHalfDisposed(benchmark::State& state, void (*prepare)(std::vector<BenchUnit*>& units)) {
    Boot();
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<BenchUnit*> units = MakeUnits(n);
    EntityEventSystem* events = EntityEventSystem::Instance();
    EntityScene* scene = Root::Instance()->EntityScene();
    Clock::duration total{};
    for (auto _ : state) {
        prepare(units);
        auto start = Clock::now();
        events->Update();
        auto elapsed = Clock::now() - start;
        total += elapsed;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        for (size_t i = 1; i < units.size(); i += 2) units[i] = scene->AddChild<BenchUnit>();
        Entity::CollectGarbage();
    }
    Report(state, NanosPer(total, static_cast<double>(state.iterations()) * static_cast<double>(n)), n);
    Shutdown();
}

// Every second entity disposes the one after it, before that one's turn.
void BM_UpdatePassHalfDisposed(benchmark::State& state) {
    MeasureHalfDisposed(state, [](std::vector<BenchUnit*>& units) {
        for (size_t i = 0; i + 1 < units.size(); i += 2) units[i]->victim = units[i + 1];
    });
}

// The pass alone over a queue in which every second id belongs to an entity disposed since the
// last pass: what a dead id costs when the pass reaches it.
void BM_UpdatePassSkippingHalfDisposed(benchmark::State& state) {
    MeasureHalfDisposed(state, [](std::vector<BenchUnit*>& units) {
        for (size_t i = 1; i < units.size(); i += 2) units[i]->Dispose();
    });
}

void BM_PooledCreateAwakeDispose(benchmark::State& state) {
    Boot();
    EntityScene* scene = Root::Instance()->EntityScene();
    auto start = Clock::now();
    for (auto _ : state) {
        BenchPooled* unit = scene->AddChild<BenchPooled>(FromPool, 3);
        unit->AddComponent<BenchPartA>(FromPool);
        unit->AddComponent<BenchPartB>(FromPool);
        unit->Dispose();
    }
    Clock::duration total = Clock::now() - start;
    Report(state, NanosPer(total, static_cast<double>(state.iterations())), 1000);
    Shutdown();
}

} // namespace

BENCHMARK(BM_VirtualBaseline)->Arg(1000)->Arg(100000);
BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(100000);
BENCHMARK(BM_UpdatePassHalfDisposed)->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(BM_UpdatePassSkippingHalfDisposed)->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(BM_PooledCreateAwakeDispose);
