#pragma once
// The running chase in words, at the end of the screen: the level, the distance and the time,
// the cars by place, the police and the next traffic car.
#include <string>

namespace Quarvel {

class CityEscapeManager;

class TerminalChaseLines {
public:
    // Empty while no chase is shown.
    static std::string Section();
    // The section of one run, under the level's name.
    static std::string Section(const CityEscapeManager& manager, const std::string& levelName);
};

} // namespace Quarvel
