#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerAction.h"
#include "core/TimerCallback.h"

#include <stdexcept>

namespace Quarvel {

void InvokeTimer(int type, Entity* args) {
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) throw std::logic_error("timer fired without an event system");
    events->Invoke<TimerCallback>(type, TimerCallback{args});
}

void TimeScaleComponentSystem::PublishTimeScaleRefresh(TimeScaleComponent& self) {
    EntityEventSystem* events = EntityEventSystem::Instance();
    auto* scene = dynamic_cast<EntityScene*>(self.Domain());
    if (events != nullptr && scene != nullptr) events->Publish(*scene, TimeScaleRefreshEvent{});
}

} // namespace Quarvel
