/*
 * Builds the handler table once from the classes carrying DynamicEventAttribute: each attribute
 * yields a handler object, filed under the Id of the event type that the handler itself names. The
 * table entries are plain pointers into the owning list.
 */
#include "core/DynamicEventTypeSystem.h"

#include "core/EntityEventSystem.h"

#include <stdexcept>

namespace Quarvel {

DynamicEventTypeSystem::DynamicEventTypeSystem() = default;
DynamicEventTypeSystem::~DynamicEventTypeSystem() = default;

void DynamicEventTypeSystem::Awake() {
    AllEventInfos.clear();
    handlers_.clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) throw std::logic_error("DynamicEventTypeSystem needs the registered EntityEventSystem");
    for (const ClassInfo* info : events->GetTypes<DynamicEventAttribute>()) {
        // A class with two attributes gets two handler objects and runs twice per receiver when
        // both filters match.
        info->ForEachAttribute<DynamicEventAttribute>([&](const DynamicEventAttribute& attribute) {
            std::unique_ptr<IDynamicEvent<>> created = info->CreateAs<IDynamicEvent<>>();
            if (!created) throw std::runtime_error("invalid cast: " + info->FullName + " is not an IDynamicEvent");
            IDynamicEvent<>* handler = handlers_.emplace_back(std::move(created)).get();
            uint32_t id = handler->ArgType().Id;
            // Ids in between get empty lists, which GetEventInfos reports as null.
            if (id >= AllEventInfos.size()) AllEventInfos.resize(id + 1);
            AllEventInfos[id].emplace_back(attribute.SceneType, handler);
        });
    }
}

} // namespace Quarvel
