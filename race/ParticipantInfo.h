#pragma once
// One participant of a race: its start slot, names and unit.
#include <cstdint>
#include <string>

namespace Quarvel {

struct ParticipantInfo {
    int32_t Position = 0; // key of the participant and index of its start position
    std::string Name;
    std::string VehicleName;          // the vehicle asset name
    int32_t VehicleSelectedIndex = -1; // -1: load the vehicle by name
    bool IsBot = false;
    int64_t EntityId = 0; // its unit; 0 in test mode
};

} // namespace Quarvel
