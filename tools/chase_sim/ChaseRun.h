#pragma once
// One chase of the simulator inside the booted game: the run set up as the chase scene view sets
// it up, started as the chase window's countdown starts it, the scripted player dragging the lane
// slider and using speed-ups between frames of one fixed step each.
#include "ChaseInput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class Host;
}
namespace Quarvel {
class CityEscape;
}

namespace ChaseSim {

struct ChaseResult {
    bool started = false; // the run could be set up
    bool finished = false;
    int place = 0;
    int cars = 0;
    int64_t score = 0;
    double simulatedSeconds = 0;
    std::vector<std::string> lines;
};

ChaseResult RunChase(Platform::Host& host, Quarvel::CityEscape& level, const InputScript& input);

} // namespace ChaseSim
