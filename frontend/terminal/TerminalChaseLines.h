#pragma once
// The running chase in words, at the end of the screen: the level, the distance and the time,
// the cars by place, the police and the next traffic car. Between screens, what the chase does
// prints as it comes: the countdown, scores, curves, the police, the finish, and a line a second.
#include <string>
#include <vector>

namespace Quarvel {

class CarSliderControl;
class CityEscapeManager;

class TerminalChaseLines {
public:
    // Empty while no chase is shown.
    static std::string Section();
    // The section of one run, under the level's name.
    static std::string Section(const CityEscapeManager& manager, const std::string& levelName);
    // "lane 0.50": where the handle stands along its track, 0 left to 1 right.
    static std::string SliderLabel(const CarSliderControl& slider);
    // The lines of what happened since the last call ("5", "GO", "+200 Perfect dodge",
    // "curve right in 2 s", "police", "finish: 2nd", "18 s 2/4 212/600 m left police 24 m").
    static std::vector<std::string> News();
    // "1st", "2nd", "3rd", "4th", "11th".
    static std::string Ordinal(int place);
    // The chase's line of a second.
    static std::string SecondLine(const CityEscapeManager& manager);
};

} // namespace Quarvel
