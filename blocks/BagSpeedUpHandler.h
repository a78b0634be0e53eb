#pragma once
// The speed-up prop of the chase, and what it needs of the race and chase subsystems (above
// blocks/): they fill BagSpeedUpServices at start-up. An empty hook behaves as if there were no
// chase and no car controller.
#include "blocks/BagPropHandlerAttribute.h"

#include <functional>
#include <optional>

namespace Quarvel {

class EntityScene;

// The car controllers of a unit that take a speed-up, in the order they are started: the race
// car and the drag-race car of its race view, the chase car of its chase view.
enum class SpeedUpController { RaceCar = 0, TrackCar = 1, EscapeCar = 2 };

struct SpeedUpControllerState {
    float speedUpResetTime = 0; // above 0 while a speed-up runs
    bool isDrifting = false;    // the chase car only
};

struct BagSpeedUpServices {
    // Whether the current chase stage of the scene has started. Empty: false.
    std::function<bool(EntityScene& scene)> IsCityEscapeStarted;
    // The state of that controller of the unit, or nothing when the unit has none. Empty: none.
    std::function<std::optional<SpeedUpControllerState>(Entity& userUnit, SpeedUpController controller)> GetController;
    // Starts that controller's speed-up (value, duration in seconds) without waiting for it.
    std::function<void(Entity& userUnit, SpeedUpController controller, float value, float duration)> UseSpeedUpItem;

    static BagSpeedUpServices& Instance();
    static void Reset() { Instance() = {}; }
};

class BP_SpeedUp final : public ABagPropHandler {
public:
    // Only once the chase runs; refused while the chase car drifts or already speeds up.
    bool CanUse(Item& item, Entity& userUnit) override;
    // Starts the speed-up of the prop row on every controller of the unit that is not already in
    // one.
    KivTask<> Use(Ref<Item> item, Ref<Entity> userUnit) override;
};

} // namespace Quarvel
