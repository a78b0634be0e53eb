#pragma once
#include "core/SceneType.h"

#include <cstdint>

namespace Quarvel {

struct SceneTypeHelper {
    // Scene types used as a bit mask. The values are not distinct bits: IdlePlay (3) shares a bit
    // with Process (1) and with Client (2), and All matches every scene type.
    static constexpr bool HasSameFlag(SceneType a, SceneType b) noexcept {
        return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
    }
};

} // namespace Quarvel
