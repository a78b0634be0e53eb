#pragma once
// The race result's score lines and the leaderboard's rows and chest bar, each read as one line
// ("perfect x3: 300", "20. You, score 2400 (+120)", "place 40 for a chest: 50%").
#include "platform/Node.h"

#include <string>

namespace Quarvel {

class TerminalResultLines {
public:
    // The node's one line, its texts read into it; empty when the node is none of these.
    static std::string Line(const Platform::Node& node);
    // While the race result or the leaderboard shows, the clock moves only with commands.
    static bool HoldsTime();
};

} // namespace Quarvel
