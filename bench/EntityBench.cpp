// Entity costs beside a real virtual call (harness/IndirectCalls.h) measured in the same run: the
// update pass over the same entities, the pass over a queue half of whose entities were disposed
// (per live entity, the disposal untimed), a whole frame, and creating and disposing pooled
// entities with a component in batches of 1 and 10,000.
#include "harness/BenchCore.h"
#include "harness/BenchUnit.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "core/EntityScene.h"
#include "core/Systems.h"
#include "core/TimeInfo.h"

#include <vector>

using namespace Quarvel;
using BenchSupport::IndirectCalls;
using BenchSupport::Side;
using BenchSupport::Stopwatch;
using BenchSupport::Timed;

namespace Quarvel {
class BenchPooled : public Entity, public IAwake<int>, public IDestroy {
    KIV_ENTITY(BenchPooled)
public:
    int configId = 0;
};
class BenchPart : public Entity, public IAwake<> {
    KIV_ENTITY(BenchPart)
public:
    bool ready = false;
};
} // namespace Quarvel

namespace {

class BenchPooledAwake final : public AwakeSystem<BenchPooled, int> {
protected:
    void Awake(BenchPooled& self, int configId) override { self.configId = configId; }
};
class BenchPooledDestroy final : public DestroySystem<BenchPooled> {
protected:
    void Destroy(BenchPooled& self) override { self.configId = 0; }
};
class BenchPartAwake final : public AwakeSystem<BenchPart> {
protected:
    void Awake(BenchPart& self) override { self.ready = true; }
};

struct BenchGame {
    BenchGame() {
        BenchCore::Boot([](TypeRegistry& r) {
            RegisterBenchUnit(r);
            r.Entity<BenchPooled>();
            r.Entity<BenchPart>();
            r.System<BenchPooledAwake>();
            r.System<BenchPooledDestroy>();
            r.System<BenchPartAwake>();
        });
        scene = Root::Instance()->EntityScene();
        events = EntityEventSystem::Instance();
    }
    ~BenchGame() { BenchCore::Shutdown(); }

    std::vector<BenchUnit*> AddUnits(size_t n) const {
        std::vector<BenchUnit*> units;
        units.reserve(n);
        for (size_t i = 0; i < n; ++i) units.push_back(scene->AddChild<BenchUnit>());
        return units;
    }

    EntityScene* scene = nullptr;
    EntityEventSystem* events = nullptr;
};

// The anchor over some of the figure's own entities.
IndirectCalls CallsOn(const std::vector<BenchUnit*>& units, size_t first, size_t step) {
    std::vector<BenchSupport::BenchTicker*> targets;
    for (size_t i = first; i < units.size(); i += step) targets.push_back(units[i]);
    return IndirectCalls(std::move(targets));
}

size_t Size(const benchmark::State& state) { return static_cast<size_t>(state.range(0)); }

// The pass must have updated each of `units` once per round, or its figure is not what it says.
void CheckUpdated(benchmark::State& state, const std::vector<BenchUnit*>& units, size_t step, size_t rounds) {
    for (size_t i = 0; i < units.size(); i += step)
        if (units[i]->updates != static_cast<int>(rounds)) return state.SkipWithError("an entity missed an update");
}

void BM_UpdatePass(benchmark::State& state) {
    BenchGame game;
    std::vector<BenchUnit*> units = game.AddUnits(Size(state));
    IndirectCalls calls = CallsOn(units, 0, 1);
    Side pass{[&game](Stopwatch& watch) {
                  watch.Start();
                  game.events->Update();
                  watch.Stop();
              },
              static_cast<double>(units.size())};
    CheckUpdated(state, units, 1, BenchSupport::Compare(state, pass, Timed(calls)));
    state.SetLabel("per entity; anchor: a virtual call on each");
}

// Every second entity is disposed before the pass and made again after it (both untimed): the
// pass meets a dead id in every second place of its queue. Per live entity.
void BM_UpdatePassHalfDisposed(benchmark::State& state) {
    BenchGame game;
    std::vector<BenchUnit*> units = game.AddUnits(Size(state));
    IndirectCalls calls = CallsOn(units, 0, 2);
    std::vector<BenchUnit*> dead;
    dead.reserve(units.size() / 2);
    int updatedDead = 0;
    Side pass{[&game, &units, &dead, &updatedDead](Stopwatch& watch) {
                  for (size_t i = 1; i < units.size(); i += 2) {
                      units[i]->Dispose();
                      dead.push_back(units[i]);
                  }
                  watch.Start();
                  game.events->Update();
                  watch.Stop();
                  // A disposed entity stays readable until the garbage is collected.
                  for (BenchUnit* unit : dead) updatedDead += unit->updates;
                  dead.clear();
                  for (size_t i = 1; i < units.size(); i += 2) units[i] = game.scene->AddChild<BenchUnit>();
                  Entity::CollectGarbage();
              },
              static_cast<double>(calls.Count())};
    CheckUpdated(state, units, 2, BenchSupport::Compare(state, pass, Timed(calls)));
    if (updatedDead != 0) state.SkipWithError("the pass updated a disposed entity");
    state.SetLabel("per live entity; anchor: a virtual call on each live one");
}

// A whole frame (Update and LateUpdate of every singleton) with 10,000 updating entities, against
// one virtual call on each of them.
void BM_SteadyFrame(benchmark::State& state) {
    BenchGame game;
    std::vector<BenchUnit*> units = game.AddUnits(10000);
    IndirectCalls calls = CallsOn(units, 0, 1);
    Side frame{[](Stopwatch& watch) {
                   watch.Start();
                   TestSupport::RunFrame();
                   watch.Stop();
               },
               1};
    CheckUpdated(state, units, 1, BenchSupport::Compare(state, frame, {Timed(calls).round, 1}));
    state.SetLabel("per frame of 10,000 entities; anchor: 10,000 virtual calls");
}

// Rounds of about 10,000 entities: 10,000 batches of one, or one batch of 10,000. Each entity
// comes from the pool with its awake argument and one pooled component; garbage collection of
// what the pool does not keep is part of the cost.
void BM_CreateDispose(benchmark::State& state) {
    BenchGame game;
    size_t batch = Size(state);
    size_t batches = (10000 + batch - 1) / batch;
    std::vector<BenchPooled*> made;
    made.reserve(batch);
    IndirectCalls calls = IndirectCalls::OnPlain(1000);
    Side create{[&game, &made, batch, batches](Stopwatch& watch) {
                    // The frames between two batches: without them the ids of one frame's second
                    // run out after a few rounds (a logged overflow, which allocates).
                    TimeInfo::Require().FrameTime += 1000;
                    watch.Start();
                    for (size_t b = 0; b < batches; ++b) {
                        for (size_t i = 0; i < batch; ++i) {
                            BenchPooled* unit = game.scene->AddChild<BenchPooled>(FromPool, 3);
                            unit->AddComponent<BenchPart>(FromPool);
                            made.push_back(unit);
                        }
                        for (BenchPooled* unit : made) unit->Dispose();
                        made.clear();
                    }
                    Entity::CollectGarbage();
                    watch.Stop();
                },
                static_cast<double>(batch * batches)};
    BenchSupport::Compare(state, create, Timed(calls));
    state.SetLabel("per entity (create + dispose); anchor: a virtual call");
}

void EntityCounts(benchmark::internal::Benchmark* bench) {
    BenchSupport::AddSizes(bench, {1000, 10000, 100000, 1000000});
}

void HalfDisposedCounts(benchmark::internal::Benchmark* bench) { BenchSupport::AddSizes(bench, {1000, 100000}); }

} // namespace

BENCHMARK(BM_UpdatePass)->Apply(EntityCounts)->UseManualTime();
BENCHMARK(BM_UpdatePassHalfDisposed)->Apply(HalfDisposedCounts)->UseManualTime();
BENCHMARK(BM_SteadyFrame)->UseManualTime();
BENCHMARK(BM_CreateDispose)->Arg(1)->Arg(10000)->UseManualTime();
