#pragma once
// A rival: drives at its own share of the player's top speed and changes lane to pass a slower car.
#include "escape/BaseCar.h"

namespace Quarvel {

class NpcCarController final : public BaseCar {
    PLATFORM_COMPONENT(NpcCarController, BaseCar)

public:
    int32_t index = 0; // place in the drawing order

    void Init(CityEscapeManager& manager) override;
    void EnableControls() override;
    void DisableControls() override {} // rivals drive on after the finish
    void FixedUpdate() override;
};

} // namespace Quarvel
