#pragma once
// The status-effect handler classes, by short class name. Added to no scene by the game.
#include "cars/dormant/AStatusEffectHandler.h"
#include "cars/dormant/HandlerComponentDispatcher.h"

namespace Quarvel {

class StatusEffectComponentDispatcher final : public HandlerComponentDispatcher<StatusEffectComponentDispatcher> {
    KIV_ENTITY(StatusEffectComponentDispatcher)
};

class StatusEffectComponentDispatcherSystem : public HandlerComponentDispatcherSystem<StatusEffectComponentDispatcher, StatusEffectHandlerAttribute> {
public:
    class StatusEffectComponentDispatcherAwakeSystem final : public AwakeStep {};
    class StatusEffectComponentDispatcherDestroySystem final : public DestroyStep {};
};

} // namespace Quarvel
