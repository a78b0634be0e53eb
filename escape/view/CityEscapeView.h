#pragma once
// The chase scene's presentation that the simulation calls: the scenery's curve animations and
// its speed lines. Stand-ins until the chase scene view is built: the simulation does not wait
// for them, so they show nothing.
namespace Quarvel {

class CityEscapeViewSystem {
public:
    static void StartCurve(bool) {}
    static void EndCurve(bool) {}
    // The straight speed lines on or off.
    static void SetSpeedLines(bool) {}
};

} // namespace Quarvel
