#pragma once
// What the board reads of the car on the player's garage spot.
#include "tables/TableEnums.h"

#include <cstdint>

namespace Quarvel {

class MergeGridComponent;

class MergeCarReads {
public:
    // No car stands on a garage spot yet: every read sees no car, so no level and no fitted part.
    static int32_t MaxBaseLevel(const MergeGridComponent&) { return 0; }
    static int32_t MinBaseLevel(const MergeGridComponent&) { return 0; }
    // The level of the part fitted in the car's slot of that type; 0 for none.
    static int32_t FittedLevel(const MergeGridComponent&, EquipmentType) { return 0; }
};

} // namespace Quarvel
