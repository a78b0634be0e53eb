#pragma once
// The gates a new player meets in the first hour, watched from outside the game: each one's
// state read from its owner after every simulated second.
#include <array>
#include <string>

namespace Quarvel {
class EntityScene;
}

namespace IdleSim {

enum class Gate { Workshop, Map, FirstRace, Chase, Store, Turntable };
constexpr int GateCount = 6;

const char* GateName(Gate gate);

// True when the gate is open in the client scene's game: the workshop, the chapter map, the
// in-game store and the turntable by their feature gates; the first race once the map is open
// and the car is faster than the first stage's first opponent; the chase once its entry is
// offered (the car's frame strong enough and the meter full).
bool IsOpen(Gate gate, Quarvel::EntityScene& client);

// The second each gate first opened, -1 while closed.
struct GateTimes {
    std::array<long, GateCount> second{-1, -1, -1, -1, -1, -1};
    // Notes the gates open after `second`; returns the ones that opened now, in gate order.
    std::string Update(Quarvel::EntityScene& client, long second);
    // "workshop 95, map 130, ..., turntable -" (a dash for a gate still closed).
    std::string Summary() const;
};

} // namespace IdleSim
