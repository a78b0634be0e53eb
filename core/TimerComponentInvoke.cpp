#include "core/TimeScaleComponent.h"
#include "core/TimerAction.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

// SEAM: the invoke table of the event bus is not there yet; every timer number fails as one
// without a handler would.
void InvokeTimer(int type, Entity*) {
    throw std::runtime_error("Invoke error: TimerCallback " + std::to_string(type));
}

// SEAM: published through the event bus once it exists; nothing listens to it.
void TimeScaleComponentSystem::PublishTimeScaleRefresh(TimeScaleComponent&) {}

} // namespace Quarvel
