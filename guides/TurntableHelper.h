#pragma once
// The turntable's draw and pay table.
#include "tables/rows/GuideRows.h"

#include <utility>

namespace Quarvel {

class EntityScene;

class TurntableHelper {
public:
    // The weighted draw over the wheel's slices; index -1 (and a default entry) when no slice can
    // be drawn (an empty wheel or all weights 0).
    static std::pair<int, DocTurntableRewardProbability> GetRandomReward(const DocTurntable& doc);
    // Pays the slice into `scene`'s player and returns the amount paid. A type outside the enum
    // throws std::out_of_range.
    static double AddReward(EntityScene& scene, const DocTurntableRewardProbability& data, float redoubleCount);
    // A type the pay table knows.
    static bool IsKnownType(TurntableRewardType type);
};

} // namespace Quarvel
