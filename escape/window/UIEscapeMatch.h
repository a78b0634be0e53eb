#pragma once
// The chase's matching window: the player's car and the rivals turning matched one by one, the
// difficulty stars, Go and Close.
namespace Quarvel {

class UIEscapeMatchSystem {
public:
    static constexpr int StarsPerGroup = 5;

    // Groups of five stars: as many groups shown as the level needs, its stars lit across them.
    static int ShownStarGroups(int starLevel);
    static bool StarLit(int starLevel, int groupIndex, int starInGroup) { return groupIndex * StarsPerGroup + starInGroup < starLevel; }
};

} // namespace Quarvel
