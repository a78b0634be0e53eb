#pragma once
#include "core/DynamicEvent.h"
#include "core/Singleton.h"

#include <memory>
#include <vector>

namespace Quarvel {

// The table of dynamic handlers, built from DynamicEventAttribute when the singleton is
// registered (after EntityEventSystem::AddTypes); it never changes afterwards.
class DynamicEventTypeSystem final : public Singleton<DynamicEventTypeSystem>, public ISingletonAwake {
public:
    DynamicEventTypeSystem();
    ~DynamicEventTypeSystem() override;

    // One handler object per attribute; a class that is not an IDynamicEvent is an invalid-cast
    // error.
    void Awake() override;

    // The registrations of an event type in order, or null when it has none.
    const std::vector<DynamicEventInfo>* GetEventInfos(const TypeKey& type) const noexcept {
        if (type.Id >= AllEventInfos.size() || AllEventInfos[type.Id].empty()) return nullptr;
        return &AllEventInfos[type.Id];
    }

    // By the event's TypeKey.
    std::vector<std::vector<DynamicEventInfo>> AllEventInfos;

private:
    std::vector<std::unique_ptr<IDynamicEvent<>>> handlers_;
};

} // namespace Quarvel
