#include "escape/window/UIEscapeMatch.h"

namespace Quarvel {

int UIEscapeMatchSystem::ShownStarGroups(int starLevel) {
    if (starLevel <= 0) return 0;
    return (starLevel + StarsPerGroup - 1) / StarsPerGroup;
}

} // namespace Quarvel
