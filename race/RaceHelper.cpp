/*
 * Computes gauge zones, gear speed caps and shift acceleration from the stage config row. BandsOf
 * turns a gear into zone edges, on which the zone, green centre, red and can-shift checks all
 * rest, so they agree with each other. GetGearSpeedRange gives the caps from which GetAcceleration
 * works. The overloads without a config pass in the loaded one, and those taking a Unit also look
 * up its top speed and whether it is a bot.
 */
#include "race/RaceHelper.h"

#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "stages/ChapterComponent.h"
#include "tables/Tables.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

const DocStageConfig& Cfg() { return ItemHelper::LoadedTables().TbStageConfig; }

float At(const std::vector<float>& list, int index, const char* name) {
    // A row with too few entries fails with the list's name and the index, instead of reading
    // outside the vector.
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range(std::string("TbStageConfig.") + name + " has no entry " + std::to_string(index));
    return list[static_cast<size_t>(index)];
}

struct Bands {
    float start;
    double greenStart;
    double greenWidth;
    double end;
};

// The launch of the green band is s + OrangeFirstRange in single precision, the rest in double:
// the window draws the same edges the cars test.
Bands BandsOf(const DocStageConfig& cfg, int gear) {
    Bands b{};
    b.start = At(cfg.GearStartList, gear, "GearStartList");
    // Gear 0 gives a factor of 1, so the launch gauge has the full green width.
    double mul = std::pow(static_cast<double>(cfg.GearGreenMul), gear);
    b.greenWidth = static_cast<double>(cfg.GreenRange) * mul;
    // Half of the width green has lost goes to each side as orange, so the total stays the same.
    // For example, with start 50, both orange ranges 10, GreenRange 10 and factor 0.5, green is 5
    // wide and half is 2.5: green runs from 62.5 to 67.5 and orange ends at 80, as it would at
    // factor 1.
    double half = (static_cast<double>(cfg.GreenRange) - b.greenWidth) / 2;
    float orangeEnd = b.start + cfg.OrangeFirstRange;
    b.greenStart = static_cast<double>(orangeEnd) + half;
    b.end = half + (b.greenStart + b.greenWidth) + static_cast<double>(cfg.OrangeSecondRange);
    return b;
}

} // namespace

ShiftType RaceHelper::GetShiftGearType(const DocStageConfig& cfg, float value, int gear) {
    Bands b = BandsOf(cfg, gear);
    // Each zone includes its lower edge and excludes its upper one: a value equal to start is
    // already Orange, and one equal to end is Red.
    if (value < b.start) return ShiftType::None;
    double v = value;
    if (v < b.greenStart) return ShiftType::Orange;
    if (v < b.greenStart + b.greenWidth) return ShiftType::Green;
    if (v < b.end) return ShiftType::Orange;
    return ShiftType::Red;
}

ShiftType RaceHelper::GetShiftGearType(float value, int gear) { return GetShiftGearType(Cfg(), value, gear); }

double RaceHelper::GetGreenCenterValue(const DocStageConfig& cfg, int gear) {
    Bands b = BandsOf(cfg, gear);
    return b.greenStart + b.greenWidth / 2;
}

double RaceHelper::GetGreenCenterValue(int gear) { return GetGreenCenterValue(Cfg(), gear); }

bool RaceHelper::IsRedRange(const DocStageConfig& cfg, float value, int gear) {
    return GetShiftGearType(cfg, value, gear) == ShiftType::Red;
}

bool RaceHelper::IsRedRange(float value, int gear) { return IsRedRange(Cfg(), value, gear); }

bool RaceHelper::CanShiftGear(const DocStageConfig& cfg, float value, int gear) {
    // Red still allows a shift; only a value below the first orange edge, or gear 6 and above,
    // refuses it.
    return gear < 6 && GetShiftGearType(cfg, value, gear) != ShiftType::None;
}

bool RaceHelper::CanShiftGear(float value, int gear) { return CanShiftGear(Cfg(), value, gear); }

float RaceHelper::GetGearSpeedRange(const DocStageConfig& cfg, float maxSpeed, int gear) {
    // Gears 2 to 6 map to entries 1 to 5. The launch gauge 0 and gear 1 share entry 0.
    int index = gear >= 2 && gear <= 6 ? gear - 1 : 0;
    return maxSpeed * At(cfg.GearRangeList, index, "GearRangeList");
}

std::vector<float> RaceHelper::GetGearSpeedLimits(const DocStageConfig& cfg, float maxSpeed) {
    std::vector<float> limits;
    limits.reserve(6);
    for (int g = 1; g <= 6; ++g) limits.push_back(GetGearSpeedRange(cfg, maxSpeed, g));
    return limits;
}

float RaceHelper::GetAcceleration(const DocStageConfig& cfg, float maxSpeed, bool isBot, float currentSpeed,
                                  ShiftType type, int gear) {
    float cap = GetGearSpeedRange(cfg, maxSpeed, gear);
    // A shift made in no zone is timed as a red one.
    ShiftType key = type == ShiftType::None ? ShiftType::Red : type;
    auto it = cfg.ShiftColorTimeDict.find(key);
    if (it == cfg.ShiftColorTimeDict.end()) throw std::out_of_range("TbStageConfig.ShiftColorTimeDict lacks a shift time");
    // The gear must be at least 1 here: gear 0 would get a cap above but throws at index -1.
    float t = it->second + At(cfg.GearSpeedUpTimeList, gear - 1, "GearSpeedUpTimeList");
    // Bots have their time scaled, so a multiplier above 1 makes them accelerate more slowly.
    if (isBot) t *= cfg.AiTimeMul;
    // With a cap of 60, a current speed of 40 and times of 0.5 and 1.5, this gives 20 / 2 = 10. A
    // car already above the cap gets a negative value.
    return (cap - currentSpeed) / t;
}

bool RaceHelper::IsBotUnit(const Unit& unit) { return unit.DocData().AIId > 0; }

float RaceHelper::GetMaxSpeed(const Unit& unit) {
    const DocUnit& row = unit.DocData();
    // Bots return before the scene lookup, so only a player's car needs to be in a scene here.
    if (row.AIId > 0) return row.StageRaceSpeed;
    return UnitHelper::GetUnitSpeed(EntitySceneHelper::RequireDomainScene(unit, "RaceHelper::GetMaxSpeed"), unit.Id);
}

std::vector<float> RaceHelper::GetGearSpeedLimits(const Unit& unit) { return GetGearSpeedLimits(Cfg(), GetMaxSpeed(unit)); }

float RaceHelper::GetGearSpeedRange(const Unit& unit, int gear) { return GetGearSpeedRange(Cfg(), GetMaxSpeed(unit), gear); }

float RaceHelper::GetAcceleration(const Unit& unit, float currentSpeed, ShiftType type, int gear) {
    return GetAcceleration(Cfg(), GetMaxSpeed(unit), IsBotUnit(unit), currentSpeed, type, gear);
}

float RaceHelper::GetRaceTrackLength(const Entity& anyEntity) {
    ChapterComponent* chapters = ChapterHelper::GetChapterComponent(anyEntity);
    SubStage* sub = chapters == nullptr ? nullptr : ChapterComponentSystem::GetCurrentSubStage(*chapters);
    // A missing chapter component and a missing sub-stage both end as 0, so a caller dividing by
    // the length must check it first.
    return sub == nullptr ? 0.f : sub->DocData().TrackLength;
}

} // namespace Quarvel
