/*
 * Measures heap allocations in the entity core: a settled frame pass over updating entities and
 * pooled create-and-dispose cycles must make none. Each test first repeats its workload until
 * pools and tables have grown, then constructs an AllocationCounter and runs the same workload
 * again. That order matters, because growth during the warm-up would otherwise be counted.
 */
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/Game.h"
#include "core/ObjectPool.h"
#include "core/Root.h"
#include "support/AllocationCounter.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quarvel;

namespace {

class Runner : public Entity, public IUpdate, public ILateUpdate {
    KIV_ENTITY(Runner)
public:
    int ticks = 0;
};
class PooledUnit : public Entity, public IAwake<int>, public IDestroy {
    KIV_ENTITY(PooledUnit)
public:
    int configId = 0;
};
class UnitPartA : public Entity, public IAwake<> {
    KIV_ENTITY(UnitPartA)
public:
    bool ready = false;
};
// The saved kind of part: adding it also enters it in its owner's saved set, so a cycle covers the
// pooling of that set as well.
class UnitPartB : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(UnitPartB)
public:
    bool ready = false;
};

class RunnerUpdate final : public UpdateSystem<Runner> {
protected:
    void Update(Runner& self) override { ++self.ticks; }
};
class RunnerLateUpdate final : public LateUpdateSystem<Runner> {
protected:
    void LateUpdate(Runner& self) override { ++self.ticks; }
};
class UnitAwake final : public AwakeSystem<PooledUnit, int> {
protected:
    void Awake(PooledUnit& self, int configId) override { self.configId = configId; }
};
class UnitDestroy final : public DestroySystem<PooledUnit> {
protected:
    // The pool hands the same object out again without constructing it anew, so the old value has
    // to be cleared here.
    void Destroy(PooledUnit& self) override { self.configId = 0; }
};
class PartAAwake final : public AwakeSystem<UnitPartA> {
protected:
    void Awake(UnitPartA& self) override { self.ready = true; }
};
class PartBAwake final : public AwakeSystem<UnitPartB> {
protected:
    void Awake(UnitPartB& self) override { self.ready = true; }
};

class EntityAllocationTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(TypeRegistry& r) override {
        r.Entity<Runner>();
        r.Entity<PooledUnit>();
        r.Entity<UnitPartA>();
        r.Entity<UnitPartB>();
        r.System<RunnerUpdate>();
        r.System<RunnerLateUpdate>();
        r.System<UnitAwake>();
        r.System<UnitDestroy>();
        r.System<PartAAwake>();
        r.System<PartBAwake>();
    }
    // One whole life from the pool: a unit with configId 3 and two parts. Disposing the unit
    // disposes its parts too, so nothing is left attached to the parent when the next cycle
    // begins.
    static void Cycle(Entity& parent) {
        PooledUnit* unit = parent.AddChild<PooledUnit>(FromPool, 3);
        unit->AddComponent<UnitPartA>(FromPool);
        unit->AddComponent<UnitPartB>(FromPool);
        unit->Dispose();
    }
};

} // namespace

TEST_F(EntityAllocationTest, ASteadyStateUpdatePassAllocatesNothing) {
    EntityScene* scene = Root::Instance()->EntityScene();
    for (int i = 0; i < 300; ++i) scene->AddChild<Runner>();
    for (int frame = 0; frame < 3; ++frame) TestSupport::RunFrame();
    TestSupport::AllocationCounter allocations;
    for (int frame = 0; frame < 20; ++frame) TestSupport::RunFrame();
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(EntityAllocationTest, APooledCreateAndDisposeCycleAllocatesNothing) {
    EntityScene* scene = Root::Instance()->EntityScene();
    // The first cycles meet a pool without idle objects and have to allocate; later ones live on
    // what these gave back.
    for (int i = 0; i < 3; ++i) Cycle(*scene);
    constexpr size_t cycles = 1000;
    TestSupport::AllocationCounter allocations;
    for (size_t i = 0; i < cycles; ++i) Cycle(*scene);
    // Entities, member maps and saved sets all come from the object pool, whose queues keep
    // their storage.
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(EntityAllocationTest, BatchesBeyondAThousandPerClassAllocateNothingOnceThePoolIsWarm) {
    EntityScene* scene = Root::Instance()->EntityScene();
    constexpr int batch = 10'000;
    std::vector<PooledUnit*> units;
    // Reserved once and only cleared after a batch, so the vector keeps its storage and adds
    // nothing to the count.
    units.reserve(batch);
    auto runBatch = [&] {
        for (int i = 0; i < batch; ++i) {
            PooledUnit* unit = scene->AddChild<PooledUnit>(FromPool, i);
            unit->AddComponent<UnitPartA>(FromPool);
            units.push_back(unit);
        }
        // The whole batch is alive before the first unit goes, so the pool must take back 10,000
        // units and not one object in rotation as with Cycle.
        for (PooledUnit* unit : units) unit->Dispose();
        units.clear();
        TestSupport::RunFrame();
    };
    runBatch();
    runBatch(); // the scene's child map and the root's table reach their size
    // The second batch took its units out and brought the same number back. A pool that dropped
    // some beyond a limit would show a smaller count here and allocate again in the next batch.
    EXPECT_EQ(ObjectPool::Instance()->Count<PooledUnit>(), batch);
    TestSupport::AllocationCounter allocations;
    runBatch();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(ObjectPool::Instance()->Count<PooledUnit>(), batch);
}
