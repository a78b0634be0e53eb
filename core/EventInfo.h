#pragma once
#include "core/AEvent.h"

namespace Quarvel {

// One registration of an event handler: the handler object, shared by every registration of its
// class and owned by the event system.
class EventInfo {
public:
    explicit EventInfo(Quarvel::IEvent* handler) : IEvent(handler) {}
    Quarvel::IEvent* IEvent;
};

} // namespace Quarvel
