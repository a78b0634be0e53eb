#pragma once
// A traffic car: straight ahead at a fixed share of the player's top speed on the side it was
// spawned on, removed once far enough behind the player.
#include "escape/BaseCar.h"

namespace Quarvel {

class PedestrianCar final : public BaseCar {
    PLATFORM_COMPONENT(PedestrianCar, BaseCar)

public:
    Platform::Handle<Platform::Node> player;
    float destroyDistance = 20;
    bool isSurpass = false; // the player has passed it

    void Init(CityEscapeManager& manager) override;
    void EnableControls() override;
    void DisableControls() override {}
    void OnEnable() override;
    void FixedUpdate() override;
    void UpdateSpeed() { currentSpeed = MaxSpeed(); }
};

} // namespace Quarvel
