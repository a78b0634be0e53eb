/*
 * Hands a fired timer to the event system as a TimerCallback under its type number, throwing when
 * none exists.
 */
#include "core/EntityEventSystem.h"
#include "core/TimerAction.h"
#include "core/TimerCallback.h"

#include <stdexcept>

namespace Quarvel {

void InvokeTimer(int type, Entity* args) {
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) throw std::logic_error("timer fired without an event system");
    events->Invoke<TimerCallback>(type, TimerCallback{args});
}

} // namespace Quarvel
