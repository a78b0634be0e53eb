#pragma once
// Gear maths of the drag race, shared by the cars and the gear-shift window. The forms taking a
// DocStageConfig work on any table row (tests, the simulator); the others read the loaded tables.
#include "tables/TableEnums.h"

#include <vector>

namespace Quarvel {

struct DocStageConfig;
class Unit;
class Entity;
class EntityScene;

class RaceHelper {
public:
    // Zone of a gauge value for gauge index `gear` (0 = the launch gauge, 1..6 the gears).
    static ShiftType GetShiftGearType(const DocStageConfig& cfg, float value, int gear);
    static ShiftType GetShiftGearType(float value, int gear);
    static double GetGreenCenterValue(const DocStageConfig& cfg, int gear);
    static double GetGreenCenterValue(int gear);
    static bool IsRedRange(const DocStageConfig& cfg, float value, int gear);
    static bool IsRedRange(float value, int gear);
    static bool IsMaxGear(int gear) { return gear > 5; }
    static bool CanShiftGear(const DocStageConfig& cfg, float value, int gear);
    static bool CanShiftGear(float value, int gear);

    // Cap of a gear as a share of the top speed; gears outside 2..6 read the first entry.
    static float GetGearSpeedRange(const DocStageConfig& cfg, float maxSpeed, int gear);
    static std::vector<float> GetGearSpeedLimits(const DocStageConfig& cfg, float maxSpeed);
    // The constant acceleration from `currentSpeed` to the gear's cap in the shift's time.
    static float GetAcceleration(const DocStageConfig& cfg, float maxSpeed, bool isBot, float currentSpeed,
                                 ShiftType type, int gear);

    // Bots race at their row's speed, the player's car at the speed of its parts.
    static float GetMaxSpeed(const Unit& unit);
    static bool IsBotUnit(const Unit& unit);
    static std::vector<float> GetGearSpeedLimits(const Unit& unit);
    static float GetGearSpeedRange(const Unit& unit, int gear);
    static float GetAcceleration(const Unit& unit, float currentSpeed, ShiftType type, int gear);
    // Track length of the current sub-stage of the entity's scene; 0 when there is none.
    static float GetRaceTrackLength(const Entity& anyEntity);
};

} // namespace Quarvel
