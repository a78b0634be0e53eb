#pragma once
// The chase's matching window: the player's car and the rivals turning matched one by one, the
// difficulty stars, Go and Close.
#include "core/KivTask.h"
#include "core/Ref.h"

namespace Quarvel {

class CityEscape;
class UIComponent;

class UIEscapeMatchSystem {
public:
    // Go: one guarded screen switch from the idle world to the chase of the stage. A chase that
    // cannot be set up is hidden again and the idle world comes back; false then.
    static KivTask<bool> EnterChase(Ref<UIComponent> ui, Ref<CityEscape> stage);

    static constexpr int StarsPerGroup = 5;

    // Groups of five stars: as many groups shown as the level needs, its stars lit across them.
    static int ShownStarGroups(int starLevel);
    static bool StarLit(int starLevel, int groupIndex, int starInGroup) { return groupIndex * StarsPerGroup + starInGroup < starLevel; }
};

} // namespace Quarvel
