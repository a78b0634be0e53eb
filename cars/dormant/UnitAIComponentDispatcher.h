#pragma once
// The AI handler classes of the current scene, by short class name.
#include "cars/dormant/AUnitAIHandler.h"
#include "cars/dormant/HandlerComponentDispatcher.h"

namespace Quarvel {

class UnitAIComponentDispatcher final : public HandlerComponentDispatcher<UnitAIComponentDispatcher> {
    KIV_ENTITY(UnitAIComponentDispatcher)
};

class UnitAIComponentDispatcherSystem : public HandlerComponentDispatcherSystem<UnitAIComponentDispatcher, UnitAIHandlerAttribute> {
public:
    class UnitAIComponentDispatcherAwakeSystem final : public AwakeStep {};
    class UnitAIComponentDispatcherDestroySystem final : public DestroyStep {};
};

} // namespace Quarvel
