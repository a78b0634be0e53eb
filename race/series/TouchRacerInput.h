#pragma once
// The spline race's input: the one human racer drives from the axes on a desktop and from one
// finger on a phone, every frame on every kind of device. A finger anywhere drives forward; the
// left fifth of the screen steers fully left, the right fifth fully right, linearly between.
#include "race/RacerInput.h"

namespace Quarvel {

class TouchRacerInput final : public RacerInput {
    PLATFORM_COMPONENT(TouchRacerInput, RacerInput)

public:
    void Update() override;
    void HandleKeyboardForPlayer(int32_t number, IRacerInput& racer) override;
    // The steering of a touch at `x` on a screen `width` wide.
    static float SteeringAt(float x, float width);
};

} // namespace Quarvel
