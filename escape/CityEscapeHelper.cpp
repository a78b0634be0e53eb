/*
 * Gives access to the chase's configuration and component, and derives gear speed bands as shares
 * of a unit's top speed.
 */
#include "escape/CityEscapeHelper.h"

#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "escape/CityEscapeComponent.h"
#include "tables/Tables.h"

#include <stdexcept>

namespace Quarvel {

const DocCityEscapeConfig& CityEscapeHelper::TbCityEscapeConfig() { return ItemHelper::LoadedTables().TbCityEscapeConfig; }

CityEscapeComponent* CityEscapeHelper::GetComponent(const Entity& anyEntity) {
    EntityScene* current = UnitHelper::GetCurrentScene(anyEntity);
    return current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>();
}

float CityEscapeHelper::GetMaxSpeed(const Unit& unit) {
    // The speed is looked up through the unit's scene, so a unit outside any scene throws here.
    const EntityScene* scene = EntitySceneHelper::DomainScene(unit);
    if (scene == nullptr) throw std::logic_error("unit " + std::to_string(unit.Id) + " is in no scene");
    return UnitHelper::GetUnitSpeed(*scene, unit.Id);
}

std::pair<float, float> CityEscapeHelper::GetGearSpeedRange(const Unit& unit, int32_t gear) {
    return GetGearSpeedRange(GetMaxSpeed(unit), gear);
}

std::pair<float, float> CityEscapeHelper::GetGearSpeedRange(float maxSpeed, int32_t gear) {
    // The tables' validator holds the list at six entries; at() keeps a short list from reading past it.
    const std::vector<float>& bands = TbCityEscapeConfig().GearRangeList;
    // Adjoining gears share a limit, so the bands leave no gap. With a top speed of 200 and a list
    // starting 0.2, 0.4, 0.6, gear 1 runs from 0 to 40, gear 2 from 40 to 80 and gear 3 from 80 to
    // 120.
    if (gear < 2 || gear > 6) return {0.0f, maxSpeed * bands.at(0)};
    return {maxSpeed * bands.at(static_cast<size_t>(gear - 2)), maxSpeed * bands.at(static_cast<size_t>(gear - 1))};
}

// The upper limit of gear g stands at index g - 1. The top speed is looked up once, so all six
// limits rest on the same value.
std::vector<float> CityEscapeHelper::GetGearSpeedLimits(const Unit& unit) {
    const float maxSpeed = GetMaxSpeed(unit);
    std::vector<float> limits;
    for (int32_t gear = 1; gear <= 6; ++gear) limits.push_back(GetGearSpeedRange(maxSpeed, gear).second);
    return limits;
}

} // namespace Quarvel
