#include "escape/window/ESEscapeTip.h"

#include <cmath>
#include <cstdio>

namespace Quarvel {

namespace {

constexpr float WholeMetresFrom = 5;

} // namespace

void ESEscapeTipSystem::DistanceText(float distance, std::string& out) {
    char text[32];
    if (distance >= WholeMetresFrom)
        std::snprintf(text, sizeof text, "%.0fm", std::trunc(distance));
    else
        std::snprintf(text, sizeof text, "%.1fm", distance);
    if (out != text) out.assign(text);
}

bool ESEscapeTipSystem::ShowsExclamation(bool isLevelOrAhead, float distance, float showDistance) {
    return isLevelOrAhead && distance <= showDistance;
}

} // namespace Quarvel
