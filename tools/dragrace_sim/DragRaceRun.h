#pragma once
// One drag race of the simulator: the real cars and race manager on a host of their own, the
// player tapping between fixed steps as its policy says.
#include "ShiftPolicy.h"
#include "tables/rows/RaceRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DragRaceSim {

struct RaceSetup {
    const Quarvel::DocStageConfig* config = nullptr;
    float playerSpeed = 0;
    float botSpeed = 0;
    float trackLength = 0;
    uint32_t raceSeed = 0;   // the race's own draw (the bot's shifts)
    uint32_t policySeed = 0; // the random policy's draw
    Policy launch = Policy::GreenCentre;
    Policy shift = Policy::GreenCentre;
};

struct Shift {
    int gear = 0; // the gear entered
    float time = 0;
    Quarvel::ShiftType zone = Quarvel::ShiftType::None;
};

struct CarResult {
    float time = 0;
    std::vector<Shift> shifts;
    int perfect = 0, great = 0, hit = 0;
};

struct RaceResult {
    CarResult player, bot;
    Quarvel::ShiftType launch = Quarvel::ShiftType::None;
    bool playerWon = false;
    double simulatedSeconds = 0;
};

RaceResult RunRace(const RaceSetup& setup);
// The race as text lines: each shift of both cars, then both times and the winner.
std::vector<std::string> Describe(const RaceResult& result);

} // namespace DragRaceSim
