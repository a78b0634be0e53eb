#pragma once
// The one haptic call of the game: a short emphasis, only while the player allows vibration.
#include "core/Entity.h"

namespace Quarvel {

class VibrationViewComponent final : public Entity {
    KIV_ENTITY(VibrationViewComponent)
};

class VibrationViewComponentSystem {
public:
    static constexpr float Amplitude = 0.2f;
    static constexpr float Frequency = 0.3f;
    // The component's state is not used, so a caller that found none (the client scene has
    // none) vibrates all the same; the switch is the root scene's.
    static void Play(VibrationViewComponent* self);
};

} // namespace Quarvel
