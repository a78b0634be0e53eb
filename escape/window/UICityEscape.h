#pragma once
// The chase's in-race window: start light, places, off-screen tips, score popups and the running
// total, speed, curve and final warnings, police light, speed-up button and the lane slider.
#include "escape/ScoreType.h"

#include <string>

namespace Quarvel {

class UICityEscapeSystem {
public:
    // The popup's description key of a score type; empty for an unknown type.
    static const char* ScoreTipKey(int type);
    // The speed gauge: the eased speed to the nearest whole number, a tie to the even one; into
    // `out`, whose room is kept.
    static void SpeedText(float preSpeed, std::string& out);
    // The final stretch note: "100m", "87.5m".
    static std::string FinalTipText(float distance);
};

} // namespace Quarvel
