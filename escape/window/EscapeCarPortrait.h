#pragma once
// The portrait of a chase car on the HUD's rows, tips and cards: the unit's part skins on a
// skeleton graphic that loops the car's drift run.
#include <string>

namespace Platform {
class SkeletonGraphic;
}

namespace Quarvel {

class Unit;
struct DocUnitInfo;

class EscapeCarPortrait {
public:
    // The unit's info row; a missing one is logged (the caller shows no portrait).
    static const DocUnitInfo* Info(const Unit& unit, const char* who);
    // Skins and loop on the graphic; nothing without one.
    static void Dress(Platform::SkeletonGraphic* graphic, Unit& unit);
};

} // namespace Quarvel
