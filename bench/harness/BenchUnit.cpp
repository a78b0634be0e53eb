/*
 * Gives a unit its two one-increment paths, a virtual Tick and an update system, and registers the
 * entity with that system.
 */
#include "harness/BenchUnit.h"

#include "core/Systems.h"

namespace Quarvel {

void BenchUnit::Tick() { ++ticks; }

namespace {
class BenchUnitUpdate final : public UpdateSystem<BenchUnit> {
protected:
    void Update(BenchUnit& self) override { ++self.updates; }
};
} // namespace

void RegisterBenchUnit(TypeRegistry& registry) {
    registry.Entity<BenchUnit>();
    registry.System<BenchUnitUpdate>();
}

} // namespace Quarvel
