/*
 * Builds a table of watcher objects by numeric key and hands a NumericChange to the watchers
 * stored under its key. Awake publishes the component through the static Instance and fills the
 * table. The event handler finds the table only through Instance, so a change arriving before
 * Awake or after Destroy ends in a logic_error.
 */
#include "blocks/values/NumericWatcherComponent.h"
#include "core/EntityEventSystem.h"

#include <stdexcept>

namespace Quarvel {

void NumericWatcherComponentSystem::Init(NumericWatcherComponent& self) {
    // Emptied first, so a repeated call replaces the watchers instead of doubling them; without an
    // event system the table stays empty.
    self.allWatchers.clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    for (const ClassInfo* info : events->GetTypes<NumericWatcherAttribute>()) {
        info->ForEachAttribute<NumericWatcherAttribute>([&](const NumericWatcherAttribute& attribute) {
            std::unique_ptr<INumericWatcher> watcher = info->CreateAs<INumericWatcher>();
            if (!watcher) throw std::runtime_error("invalid cast: " + info->FullName + " is not an INumericWatcher");
            self.allWatchers[attribute.NumericType].push_back(NumericWatcherInfo{std::move(watcher)});
        });
    }
}

void NumericWatcherComponentSystem::Run(NumericWatcherComponent& self, const NumericChange& change) {
    auto it = self.allWatchers.find(change.numericType);
    if (it == self.allWatchers.end()) return;
    for (const NumericWatcherInfo& info : it->second) {
        INumericWatcher* watcher = info.numericWatcher.get();
        CatchAndLog([&] { watcher->Run(change); });
    }
}

void NumericWatcherComponentSystem::NumericWatcherComponentAwakeSystem::Awake(NumericWatcherComponent& self) {
    NumericWatcherComponent::Instance = &self;
    Init(self);
}

void NumericWatcherComponentSystem::NumericWatcherComponentDestroySystem::Destroy(NumericWatcherComponent& self) {
    self.allWatchers.clear();
    // A later Awake may have pointed Instance at another component, which must stay reachable when
    // this one goes.
    if (NumericWatcherComponent::Instance == &self) NumericWatcherComponent::Instance = nullptr;
}

KivTask<> NumericChangeEventNotifyWatcher::Run(EntityScene&, NumericChange a) {
    NumericWatcherComponent* watchers = NumericWatcherComponent::Instance;
    if (watchers == nullptr) throw std::logic_error("NumericChange: there is no NumericWatcherComponent");
    NumericWatcherComponentSystem::Run(*watchers, a);
    co_return;
}

} // namespace Quarvel
