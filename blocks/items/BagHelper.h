#pragma once
// The features' entry to the player's bag (the BagComponent of UnitHelper::GetMyUnit).
#include <cstdint>

namespace Quarvel {

class BagComponent;
class Entity;
class EntityScene;

class BagHelper {
public:
    // The player unit's bag, or null when there is no player unit or it has no bag.
    static BagComponent* GetMyBag(EntityScene& scene);

    // The stack's count; 0 without a stack (or without a bag).
    static int32_t GetPropCount(EntityScene& scene, int32_t configId);
    // BagComponentSystem::Add on the player's bag; false, with an error logged, when nothing
    // was added.
    static bool Add(EntityScene& scene, int32_t configId, int32_t count);
    // Uses one prop on behalf of `userUnit`: asks the handler named by the prop row's Script,
    // starts its effect without waiting and takes one from the stack (the last one removes it).
    // False, with nothing taken, when there is no stack or nothing left in it, the handler says
    // no, or (with an error logged) the prop row or its handler is missing.
    static bool Use(EntityScene& scene, int32_t configId, Entity& userUnit);
};

} // namespace Quarvel
