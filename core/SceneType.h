#pragma once
#include <cstdint>

namespace Quarvel {

// The kind of a scene; the dynamic event bus tests it as a bit mask.
enum class SceneType : int32_t {
    Process = 1,
    Client = 2,
    IdlePlay = 3,
    Battle = 4,
    All = 2147483647,
};

} // namespace Quarvel
