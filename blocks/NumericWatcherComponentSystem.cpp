/*
 * Delivers each numeric change to the watchers declared for its type. Init creates the watchers
 * from the classes carrying a NumericWatcherAttribute and files them in allWatchers under the
 * attribute's NumericType. The event handler at the end finds the component through the static
 * Instance, set by Awake and cleared by Destroy, and passes the change to Run. The component
 * therefore has to be awake before the first change is published.
 */
#include "blocks/NumericWatcherComponent.h"
#include "core/EntityEventSystem.h"

#include <stdexcept>
#include <typeindex>

namespace Quarvel {

void NumericWatcherComponentSystem::Init(NumericWatcherComponent& self) {
    // Clearing first lets Init run again without registering a watcher twice.
    self.allWatchers.clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    const std::type_index attributeType(typeid(NumericWatcherAttribute));
    for (const ClassInfo* info : events->GetTypes<NumericWatcherAttribute>()) {
        for (const auto& [type, attribute] : info->Attributes) {
            if (type != attributeType) continue;
            // One object is made for each attribute, so a class watching two numeric types gets
            // two separate instances.
            std::unique_ptr<Object> object = info->CreateInstance();
            auto* watcher = dynamic_cast<INumericWatcher*>(object.get());
            if (watcher == nullptr)
                throw std::runtime_error("invalid cast: " + info->FullName + " is not an INumericWatcher");
            // Ownership moves to the INumericWatcher pointer only after the cast has succeeded;
            // until then the first owner frees the object if the check throws.
            object.release();
            int32_t key = static_cast<const NumericWatcherAttribute&>(*attribute).NumericType;
            self.allWatchers[key].push_back(NumericWatcherInfo{std::unique_ptr<INumericWatcher>(watcher)});
        }
    }
}

void NumericWatcherComponentSystem::Run(NumericWatcherComponent& self, const NumericChange& change) {
    auto it = self.allWatchers.find(change.numericType);
    if (it == self.allWatchers.end()) return;
    for (const NumericWatcherInfo& info : it->second) {
        INumericWatcher* watcher = info.numericWatcher.get();
        // Each watcher is wrapped on its own, so an exception caught from one does not stop those
        // after it.
        CatchAndLog([&] { watcher->Run(change); });
    }
}

void NumericWatcherComponentSystem::NumericWatcherComponentAwakeSystem::Awake(NumericWatcherComponent& self) {
    NumericWatcherComponent::Instance = &self;
    Init(self);
}

void NumericWatcherComponentSystem::NumericWatcherComponentDestroySystem::Destroy(NumericWatcherComponent& self) {
    self.allWatchers.clear();
    // The comparison protects a newer component that has already taken over Instance.
    if (NumericWatcherComponent::Instance == &self) NumericWatcherComponent::Instance = nullptr;
}

KivTask<> NumericChangeEventNotifyWatcher::Run(EntityScene&, NumericChange a) {
    NumericWatcherComponent* watchers = NumericWatcherComponent::Instance;
    if (watchers == nullptr) throw std::logic_error("NumericChange: there is no NumericWatcherComponent");
    NumericWatcherComponentSystem::Run(*watchers, a);
    co_return;
}

} // namespace Quarvel
