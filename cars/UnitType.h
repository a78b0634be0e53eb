#pragma once
#include <cstdint>

namespace Quarvel {

// What a unit stands for. Plain numbers, not combinable bits.
enum class UnitType : uint8_t {
    Player = 1,
    Car = 2,
    Obstacle = 3,
};

// What the factory needs to make a unit.
struct UnitCreateInfo {
    int32_t configId = 0; // a TbUnit row
    UnitType unitType = UnitType::Player;
};

} // namespace Quarvel
