#pragma once
// The gear-shift window's arithmetic, apart from its nodes: the start gauge, the dial's bands,
// the speed shown, the launch and the standings.
#include "tables/TableEnums.h"

namespace Quarvel {

struct DocStageConfig;
class TrackCarController;

class SecondaryPlayGauge {
public:
    static constexpr float kAutoHold = 0.01f; // perfect start's hold about the green centre

    // Perfect start holds the gauge about the launch band's centre without a touch: below the
    // hold it counts as pressed, above as released, in between as it was.
    static bool AutoHeld(float turnValue, bool held, double greenCenter);
    // One frame of the start gauge: rises while held, falls otherwise, within 0..1.
    static float StepStartGauge(float turnValue, bool held, float addMul, float reduceMul, float dt);
    static float BarFill(float turnValue) { return turnValue * 0.75f + 0.125f; }
    static float NeedleAngle(float turnValue, float startAngle, float endAngle) {
        return startAngle + turnValue * (endAngle - startAngle);
    }
    // The gear's cap once the speed is within 3 of it, else the whole part of the speed.
    static int ShownSpeed(float speed, float cap);
    // A gauge outside every zone at the go launches as Red.
    static ShiftType LaunchType(ShiftType zone) { return zone == ShiftType::None ? ShiftType::Red : zone; }

    struct Bands {
        bool hidden = false; // the top gear has none
        float orangeRotation = 0, orangeFill = 0;
        float greenRotation = 0, greenFill = 0;
    };
    static Bands GearRange(const DocStageConfig& cfg, int gear);

    // Where the zones of gauge index `gear` begin, as the cars test them; `none` past the list.
    struct Edges {
        bool none = false;
        float orangeFrom = 0, greenFrom = 0, greenTo = 0, orangeTo = 0;
    };
    static Edges ZoneEdges(const DocStageConfig& cfg, int gear);

    // Whether the player leads in the race's own ranking (a tie goes to the player), which the
    // banner and the standings follow.
    static bool PlayerLeads(const TrackCarController& player, const TrackCarController& opponent);
};

} // namespace Quarvel
