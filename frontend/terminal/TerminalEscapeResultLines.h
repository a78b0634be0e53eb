#pragma once
// The chase result's rows, counters and slot gain, each read as one line ("1 Rival B", "2 you",
// "total 2545, race coins 2", "money 240", "+5 race coins").
#include "platform/Node.h"

#include <string>

namespace Quarvel {

class TerminalEscapeResultLines {
public:
    // The node's one line, its texts read into it; empty when the node is none of these.
    static std::string Line(const Platform::Node& node);
    // While the chase result shows, the clock moves only with commands.
    static bool HoldsTime();
};

} // namespace Quarvel
