#pragma once
// A stage config row of round numbers and cars raced on it without units.
#include "race/drag/TrackCarController.h"
#include "tables/rows/RaceRows.h"

namespace DragRaceTest {

// The worked layout: every band 0.1 wide, the green one narrowing by 0.9 a gear.
inline Quarvel::DocStageConfig Config() {
    Quarvel::DocStageConfig c;
    c.GearStartList = {0.55f, 0.45f, 0.5f, 0.52f, 0.55f, 0.58f, 0.6f};
    c.OrangeFirstRange = c.GreenRange = c.OrangeSecondRange = 0.1f;
    c.GearGreenMul = 0.9f;
    c.GearRangeList = {0.3f, 0.4f, 0.55f, 0.7f, 0.85f, 1.0f};
    c.ShiftColorTimeDict = {{Quarvel::ShiftType::Orange, 2.4f}, {Quarvel::ShiftType::Green, 2.f}, {Quarvel::ShiftType::Red, 3.2f}};
    c.GearSpeedUpTimeList = {1.f, 0.8f, 1.f, 1.2f, 1.4f, 1.6f};
    c.GearStartPositionList = {0.f, 0.2f, 0.25f, 0.28f, 0.3f, 0.32f, 0.35f};
    c.GuildStartPosition = 0.3f;
    c.AiTimeMul = 1.5f;
    return c;
}

inline void Prepare(Quarvel::TrackCarController& car, const Quarvel::DocStageConfig& cfg, float maxSpeed, bool bot,
                    float trackLength = 1000) {
    car.lobbyPlayerInfo.IsBot = bot;
    car.SetData(Quarvel::TrackCarData{&cfg, maxSpeed, bot, trackLength, true});
    car.InitController(false);
}

} // namespace DragRaceTest
