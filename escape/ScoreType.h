#pragma once
#include <cstdint>

namespace Quarvel {

// What a chase score was earned for.
enum class ScoreType : int32_t {
    Great = 0,
    Perfect = 1,
    Plice = 2,
    Helicopter = 3,
    Drift = 4,
    ContinueDodge = 5,
    SpeedLimit = 6,
    Surpass = 7,
    KeepFirst = 8,
    Hit = 9,
};

const char* ScoreTypeName(ScoreType type);

} // namespace Quarvel
