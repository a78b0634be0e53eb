#include "core/DynamicEventTypeSystem.h"

#include "core/EntityEventSystem.h"

#include <stdexcept>
#include <typeindex>

namespace Quarvel {

DynamicEventTypeSystem::DynamicEventTypeSystem() = default;
DynamicEventTypeSystem::~DynamicEventTypeSystem() = default;

void DynamicEventTypeSystem::Awake() {
    AllEventInfos.clear();
    handlers_.clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) throw std::logic_error("DynamicEventTypeSystem needs the registered EntityEventSystem");
    for (const ClassInfo* info : events->GetTypes<DynamicEventAttribute>()) {
        for (const auto& [type, attribute] : info->Attributes) {
            if (type != std::type_index(typeid(DynamicEventAttribute))) continue;
            std::unique_ptr<Object> object = info->CreateInstance();
            auto* handler = dynamic_cast<IDynamicEvent<>*>(object.get());
            if (handler == nullptr) throw std::runtime_error("invalid cast: " + info->FullName + " is not an IDynamicEvent");
            handlers_.push_back(std::move(object));
            uint32_t id = handler->ArgType().Id;
            if (id >= AllEventInfos.size()) AllEventInfos.resize(id + 1);
            AllEventInfos[id].emplace_back(static_cast<const DynamicEventAttribute&>(*attribute).SceneType, handler);
        }
    }
}

} // namespace Quarvel
