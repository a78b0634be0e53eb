/*
 * Builds one watcher object for each class marked with DragDropWatcherAttribute and hands a drag
 * argument on to all of them. Awake makes the component the shared instance and fills its map
 * through Init. The event handler at the end looks that instance up and passes its argument to
 * Run, or does nothing while there is no instance.
 */
#include "ui/window/DragDropWatcherComponent.h"

#include "core/EntityEventSystem.h"

#include <stdexcept>

namespace Quarvel {

namespace {

// "Quarvel.Foo" -> "Foo".
std::string ShortName(const std::string& fullName) {
    // The last dot counts, so "Quarvel.Sub.Foo" also gives "Foo"; two watchers that differ only in
    // namespace share a key, and the second makes Init throw.
    size_t dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

} // namespace

void DragDropWatcherComponentSystem::Init(DragDropWatcherComponent& self) {
    // Starting empty lets Init run again without meeting its own earlier entries as duplicates.
    self.allWatchers.Clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    for (const ClassInfo* info : events->GetTypes<DragDropWatcherAttribute>()) {
        std::unique_ptr<IDragDropWatcher> watcher = info->CreateAs<IDragDropWatcher>();
        if (!watcher) throw std::runtime_error("invalid cast: " + info->FullName + " is not an IDragDropWatcher");
        if (!self.allWatchers.TryAdd(ShortName(info->FullName), DragDropWatcherInfo{std::move(watcher)}))
            throw std::invalid_argument("drag watcher registered twice: " + info->FullName);
    }
}

void DragDropWatcherComponentSystem::Run(DragDropWatcherComponent& self, const DragDropArg& arg) {
    for (const auto& [name, info] : self.allWatchers) {
        IDragDropWatcher* watcher = info.watcher.get();
        CatchAndLog([&] { watcher->Run(arg); });
    }
}

void DragDropWatcherComponentSystem::DragDropWatcherComponentAwakeSystem::Awake(DragDropWatcherComponent& self) {
    DragDropWatcherComponent::Instance = &self;
    Init(self);
}

void DragDropWatcherComponentSystem::DragDropWatcherComponentDestroySystem::Destroy(DragDropWatcherComponent& self) {
    self.allWatchers.Clear();
    // Another component may have become the instance since; that one stays.
    if (DragDropWatcherComponent::Instance == &self) DragDropWatcherComponent::Instance = nullptr;
}

KivTask<> DragDropEventNotifyWatcher::Run(EntityScene&, DragDropArg a) {
    if (DragDropWatcherComponent* watchers = DragDropWatcherComponent::Instance) DragDropWatcherComponentSystem::Run(*watchers, a);
    co_return;
}

} // namespace Quarvel
