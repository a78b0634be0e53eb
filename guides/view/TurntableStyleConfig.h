#pragma once
// The turntable's timings as designers may note them on a template. Nothing reads it: the window
// takes its timings from the turntable table.
#include "platform/Component.h"

namespace Quarvel {

class TurntableStyleConfig final : public Platform::Behaviour {
public:
    float flickerIntervalTime = 0.2f;
    int flickerCount = 3;
    int extraTurnCount = 7;
    float rotationMinTime = 2.5f;
    float rotationMaxTime = 3.5f;
    float openingTime = 0.4f;
};

} // namespace Quarvel
