#pragma once
// The chase's configuration and the gear speed bands of its cars.
#include "cars/Unit.h"

#include <utility>
#include <vector>

namespace Quarvel {

struct DocCityEscapeConfig;
class CityEscapeComponent;

class CityEscapeHelper {
public:
    static const DocCityEscapeConfig& TbCityEscapeConfig();
    // The chase component of the current scene of the entity's client scene, or null.
    static CityEscapeComponent* GetComponent(const Entity& anyEntity);
    static float GetMaxSpeed(const Unit& unit);
    // Gear 1, and any gear outside 2 to 6, runs from 0; gear g from 2 to 6 from the band below.
    static std::pair<float, float> GetGearSpeedRange(const Unit& unit, int32_t gear);
    static std::pair<float, float> GetGearSpeedRange(float maxSpeed, int32_t gear);
    static std::vector<float> GetGearSpeedLimits(const Unit& unit);
};

} // namespace Quarvel
