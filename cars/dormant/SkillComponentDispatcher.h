#pragma once
// The skill action classes, by short class name. Added to no scene by the game.
#include "cars/dormant/ASkillAction.h"
#include "cars/dormant/HandlerComponentDispatcher.h"

namespace Quarvel {

class SkillComponentDispatcher final : public HandlerComponentDispatcher<SkillComponentDispatcher> {
    KIV_ENTITY(SkillComponentDispatcher)
};

class SkillComponentDispatcherSystem : public HandlerComponentDispatcherSystem<SkillComponentDispatcher, SkillActionAttribute> {
public:
    class SkillComponentDispatcherAwakeSystem final : public AwakeStep {};
    class SkillComponentDispatcherDestroySystem final : public DestroyStep {};
};

} // namespace Quarvel
