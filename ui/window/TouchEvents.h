#pragma once
// The fingers, published on the root scene by the touch bridge (InputViewComponent).
#include "platform/Math.h"

namespace Quarvel {

struct TouchFingerDownEvent {
    Platform::Vec2 screenPosition{};
};
struct TouchFingerUpEvent {
    Platform::Vec2 screenPosition{};
};
struct TouchFingerMoveEvent {
    Platform::Vec2 screenPosition{};
};

} // namespace Quarvel
