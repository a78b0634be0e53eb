/*
 * Turns a policy's text into an aim and decides when the needle has met it. AimOf gives the target
 * for one launch or gear, and Reached tests the needle against it. No state is kept here; only the
 * caller's random generator moves.
 */
#include "ShiftPolicy.h"

#include "race/RaceHelper.h"

namespace DragRaceSim {

using Quarvel::RaceHelper;
using Quarvel::ShiftType;

// Matches the whole text and its case; the words must stay the same as those PolicyName prints.
std::optional<Policy> ParsePolicy(std::string_view text) {
    if (text == "green-centre") return Policy::GreenCentre;
    if (text == "green") return Policy::Green;
    if (text == "orange") return Policy::Orange;
    if (text == "red") return Policy::Red;
    if (text == "random") return Policy::Random;
    return std::nullopt;
}

std::string PolicyName(Policy policy) {
    switch (policy) {
    case Policy::GreenCentre: return "green-centre";
    case Policy::Green: return "green";
    case Policy::Orange: return "orange";
    case Policy::Red: return "red";
    case Policy::Random: return "random";
    }
    return "?";
}

Aim AimOf(Policy policy, Platform::Random& random) {
    switch (policy) {
    case Policy::GreenCentre: return Aim{ShiftType::Green, true};
    case Policy::Green: return Aim{ShiftType::Green, false};
    case Policy::Orange: return Aim{ShiftType::Orange, false};
    case Policy::Red: return Aim{ShiftType::Red, false};
    // The upper bound is excluded, so the draw is 1, 2 or 3. Only this policy advances the
    // generator.
    case Policy::Random: return Aim{static_cast<ShiftType>(random.RangeIntExcl(1, 4)), false};
    }
    return {};
}

bool Reached(const Quarvel::DocStageConfig& cfg, Aim aim, float needle, int gear) {
    const ShiftType zone = RaceHelper::GetShiftGearType(cfg, needle, gear);
    if (aim.centre) return needle >= RaceHelper::GetGreenCenterValue(cfg, gear);
    switch (aim.zone) {
    case ShiftType::Orange: return zone != ShiftType::None;
    // Orange past the centre counts too, because one step can carry the needle right over a narrow
    // green band. With the centre at 0.80, a needle going from 0.77 to 0.83, both Orange, is
    // reached at 0.83.
    case ShiftType::Green: return zone == ShiftType::Green || zone == ShiftType::Red ||
                                  (zone == ShiftType::Orange && needle > RaceHelper::GetGreenCenterValue(cfg, gear));
    case ShiftType::Red: return zone == ShiftType::Red;
    case ShiftType::None: return false;
    }
    return false;
}

} // namespace DragRaceSim
