#pragma once

namespace Quarvel {

class RaceComponent;

// Rebuilds a loaded series against the chains as they are now: races and steps whose row is gone
// (or left the chain) are dropped with a warning, chain rows added since the save join in chain
// order, and a current id naming nothing moves to its chain's start.
class RaceSeriesLoader {
public:
    static void Rebuild(RaceComponent& self);
};

} // namespace Quarvel
