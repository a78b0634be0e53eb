#pragma once
// Finding units (the player's above all) and the health operations of the combat scaffolding,
// which nothing in the live game calls.
#include "cars/Unit.h"
#include "cars/UnitType.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class GameStatsComponent;
class UnitComponent;
struct DocAnim;
struct DocUnit;

// Published by the health operations on the unit's scene; `data` is the unit. The before-dead and
// after-reset events are awaited.
struct UnitBeforeDeadEvent {
    Ref<Unit> data;
};
struct UnitAfterDeadEvent {
    Ref<Unit> data;
};
struct UnitAfterResetEvent {
    Ref<Unit> data;
};

class UnitHelper {
public:
    // The player unit: the client scene's PlayerComponent myId in the UnitComponent of the client
    // scene's current scene. Null when any of these is missing. `anyEntity` is any entity of the
    // client scene or of a current scene.
    static Unit* GetMyUnit(const Entity& anyEntity);
    // The car on the player's garage spots; null without the player or the spots.
    static Unit* GetMyCar(const Entity& anyEntity);
    // The player's one-shot flags; null without the player.
    static GameStatsComponent* GetMyGameStats(const Entity& anyEntity);
    // The client scene's current scene, the one the player lives in; null without either.
    static EntityScene* GetCurrentScene(const Entity& anyEntity);
    static UnitComponent* GetUnitComponent(const EntityScene& scene);
    // Null when the scene has no UnitComponent or no unit of that Id.
    static Unit* Get(const EntityScene& scene, int64_t unitId);
    static void Remove(EntityScene& scene, int64_t unitId);
    // A bare unit, without the factory's components.
    static Unit* CreateUnit(EntityScene& scene, const UnitCreateInfo& info);
    static const DocUnit& GetUnitDocData(const EntityScene& scene, int32_t configId);
    // The car's stats from its slots, in single precision; 0 for a unit that is not there.
    // World speed: (B x V) x ((S + T) + M), T the current world's tap factor (1 without one).
    static float GetUnitSpeed(const EntityScene& scene, int64_t unitId);
    // The same with T = 1.
    static float GetUnitSpeedWithoutTap(const EntityScene& scene, int64_t unitId);
    // The numeric RaceSpeed as a float.
    static float GetUnitRaceSpeed(const EntityScene& scene, int64_t unitId);
    // The fitted parts' income shares plus the row's IncomeMul.
    static float GetUnitIncomeMul(const EntityScene& scene, int64_t unitId);
    // The animation row the car is drawn with: a final-form skin unit's body, else the fitted
    // frame's, else the row's base frame's. Null without a unit or equipment.
    static const DocAnim* GetUniAnim(const Unit* unit, const DocUnit* skinUnit, bool checkPlayer);

    // Hp and MaxHp of the unit as integers; 0 for a missing unit or one without numerics.
    static int32_t GetUnitHp(const EntityScene& scene, int64_t unitId);
    static int32_t GetUnitMaxHp(const EntityScene& scene, int64_t unitId);
    // Stores min(value, MaxHp) as Hp.
    static void SetUnitHp(Unit& unit, int32_t value);
    // Hp / MaxHp; 0 while MaxHp is 0 or less.
    static float GetUnitHpProgress(const Unit& unit);
    // True for a missing or disposed unit or one with Hp 0 or less.
    static bool IsUnitDead(const Unit* unit);
    // True when no live unit has that Id, else IsUnitDead.
    static bool CheckUnitIsDead(const EntityScene& scene, int64_t unitId);
    // From the last index to the first, removes every Id whose unit is dead (the first
    // occurrence of that Id).
    static void RemoveDeadUnitInList(const EntityScene& scene, std::vector<int64_t>& unitIds);

    // Hp 0, then UnitBeforeDeadEvent awaited. A unit that is not there is left alone.
    static KivTask<> SetDead(Ref<EntityScene> scene, int64_t unitId);
    // SetDead; then, while the unit and the scene's UnitComponent remain, a car gets
    // UnitAfterDeadEvent and any other unit is removed.
    static KivTask<> Dead(Ref<EntityScene> scene, int64_t unitId);
    // Hp back to MaxHp, then UnitAfterResetEvent awaited.
    static KivTask<> ResetUnit(Ref<EntityScene> scene, int64_t unitId);
};

} // namespace Quarvel
