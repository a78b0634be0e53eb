/*
 * Computes the gear-shift gauge from its arguments and keeps no state between calls. GearRange
 * gives the bands as dial rotations and fills, ZoneEdges gives them as gauge values. Both narrow
 * the green band by gear around a fixed centre, so a change to one formula has to be made in the
 * other too.
 */
#include "race/window/SecondaryPlayGauge.h"

#include "race/RaceHelper.h"
#include "race/drag/TrackRaceManager.h"
#include "tables/rows/RaceRows.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

bool SecondaryPlayGauge::AutoHeld(float turnValue, bool held, double greenCenter) {
    if (turnValue < greenCenter - kAutoHold) return true;
    if (turnValue > greenCenter + kAutoHold) return false;
    return held;
}

float SecondaryPlayGauge::StepStartGauge(float turnValue, bool held, float addMul, float reduceMul, float dt) {
    const float next = turnValue + (held ? addMul : -reduceMul) * dt;
    return std::clamp(next, 0.f, 1.f);
}

int SecondaryPlayGauge::ShownSpeed(float speed, float cap) {
    // With a cap of 120, a speed of 117.5 shows 120 and 116.5 shows 116, so the reading reaches
    // the cap even when the speed stays just short of it.
    const float shown = std::abs(speed - cap) <= 3 ? cap : std::floor(speed);
    return static_cast<int>(shown);
}

SecondaryPlayGauge::Bands SecondaryPlayGauge::GearRange(const DocStageConfig& cfg, int gear) {
    Bands b;
    if (RaceHelper::IsMaxGear(gear) || gear < 0 || static_cast<size_t>(gear) >= cfg.GearStartList.size()) {
        b.hidden = true;
        return b;
    }
    const float s = cfg.GearStartList[static_cast<size_t>(gear)];
    const float w = cfg.GreenRange * std::pow(cfg.GearGreenMul, static_cast<float>(gear));
    // The dial spans 250 degrees from +125; a fill of 1 is 0.7 of the dial's ring.
    b.orangeRotation = 125 - 250 * s;
    b.orangeFill = (cfg.OrangeFirstRange + cfg.GreenRange + cfg.OrangeSecondRange) * 0.7f;
    // Half of the lost width is added to the start to keep the centre: with GreenRange 0.2 and w
    // 0.1 the band starts 0.05 later.
    b.greenRotation = 125 - 250 * (s + cfg.OrangeFirstRange + (cfg.GreenRange - w) / 2);
    b.greenFill = w * 0.7f;
    return b;
}

SecondaryPlayGauge::Edges SecondaryPlayGauge::ZoneEdges(const DocStageConfig& cfg, int gear) {
    Edges e;
    if (gear < 0 || static_cast<size_t>(gear) >= cfg.GearStartList.size()) {
        e.none = true;
        return e;
    }
    const float s = cfg.GearStartList[static_cast<size_t>(gear)];
    const double w = static_cast<double>(cfg.GreenRange) * std::pow(static_cast<double>(cfg.GearGreenMul), gear);
    const double half = (static_cast<double>(cfg.GreenRange) - w) / 2;
    const double greenStart = static_cast<double>(s + cfg.OrangeFirstRange) + half;
    e.orangeFrom = s;
    e.greenFrom = static_cast<float>(greenStart);
    e.greenTo = static_cast<float>(greenStart + w);
    // half counts on both sides of green, so the end stays put as green narrows: half 0.05,
    // greenStart 0.65, w 0.1 and OrangeSecondRange 0.1 give 0.9.
    e.orangeTo = static_cast<float>(half + greenStart + w + static_cast<double>(cfg.OrangeSecondRange));
    return e;
}

bool SecondaryPlayGauge::PlayerLeads(const TrackCarController& player, const TrackCarController& opponent) {
    return !TrackRaceManager::Ahead(&opponent, &player);
}

} // namespace Quarvel
