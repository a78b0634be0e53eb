#pragma once
// The entity of the update-pass figures. Its update and its Tick do the same work (one increment),
// so the pass and the virtual-call anchor differ only in how they reach each entity.
#include "core/Entity.h"
#include "core/TypeRegistry.h"
#include "harness/BenchTicker.h"

namespace Quarvel {

class BenchUnit : public Entity, public IUpdate, public BenchSupport::BenchTicker {
    KIV_ENTITY(BenchUnit)
public:
    void Tick() override; // out of line: the anchor's loop cannot inline or devirtualise it
    int ticks = 0;   // by Tick
    int updates = 0; // by the update system
};

// The class and its update system.
void RegisterBenchUnit(TypeRegistry& registry);

} // namespace Quarvel
