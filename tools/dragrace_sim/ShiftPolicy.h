#pragma once
// How the simulated player launches and shifts: at the green band's centre, at the first needle
// of a zone, or at a zone drawn for each gear.
#include "platform/Random.h"
#include "tables/TableEnums.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quarvel {
struct DocStageConfig;
}

namespace DragRaceSim {

enum class Policy { GreenCentre, Green, Orange, Red, Random };

std::optional<Policy> ParsePolicy(std::string_view text);
std::string PolicyName(Policy policy);

// What the player aims at in one gear: a zone, or the green centre.
struct Aim {
    Quarvel::ShiftType zone = Quarvel::ShiftType::Green;
    bool centre = false;
};

// The aim of a gear; the random policy draws Orange, Green or Red.
Aim AimOf(Policy policy, Platform::Random& random);
// The needle has reached the aim (or passed it within one step).
bool Reached(const Quarvel::DocStageConfig& cfg, Aim aim, float needle, int gear);

} // namespace DragRaceSim
