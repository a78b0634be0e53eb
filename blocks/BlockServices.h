#pragma once
// What the building blocks use of the gameplay subsystems above them. Those subsystems live in
// higher folders, so each one fills its own struct of hooks at start-up; until then a hook is
// empty and the blocks behave as if that subsystem's component were absent (see each hook).
#include <functional>
#include <optional>
#include <string>

namespace Quarvel {

class Entity;
class EntityScene;

// Cars, parts and garage.
struct UnitServices {
    // The player unit of the scene (it carries the currencies, the numerics and the statistics),
    // or null. Empty: there is no player unit.
    std::function<Entity*(EntityScene& scene)> GetMyUnit;
    // The income multiplier of the player's current car: the unit income multiplier of the
    // `unitId` of the player's garage spot component. Empty: 0.
    std::function<float(EntityScene& scene)> GetMyUnitIncomeMul;

    static UnitServices& Instance();
    // GetMyUnit's answer, null while the hook is empty.
    static Entity* MyUnitOrNull(EntityScene& scene);
};

// Idle world.
struct IdleServices {
    // The tap speed-up multiplier of the current scene's world, or nothing when the world has no
    // tap component. Empty: nothing.
    std::function<std::optional<float>(EntityScene& scene)> GetTapSpeedMul;
    // The income level multiplier of the current scene's world, or nothing when the world has no
    // idle income component. Empty: nothing.
    std::function<std::optional<float>(EntityScene& scene)> GetInComeLevelMul;

    static IdleServices& Instance();
};

// Adverts, boosts and trades.
struct AdServices {
    // Whether adverts may be offered: true unless the removal of all adverts is in force.
    // Empty: false (no advert can be shown without the adverts subsystem).
    std::function<bool()> IsAdEnable;
    // The value of the current scene's double-income side-bar boost while its action timer runs,
    // or nothing when there is no such boost or its timer is not running. Empty: nothing.
    std::function<std::optional<float>(EntityScene& scene)> GetDoubleIncomeValue;
    // The rewarded advert for an owner that grants something for watching it (an unlock: the
    // owner calls UnlockHelper::DoUnlock from `success`). Runs `success` at once when adverts are
    // removed or an ad ticket is spent, and returns true then; otherwise shows the advert when one
    // is ready (success comes later) and returns false. Empty: nothing is shown, nothing granted.
    std::function<bool(const std::string& placement, std::function<void()> success)> ShowRewarded;

    static AdServices& Instance();
};

// Empties every hook (tests, and a game that shuts down).
void ResetBlockServices();

} // namespace Quarvel
