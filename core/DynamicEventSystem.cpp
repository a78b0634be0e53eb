/*
 * Keeps the subscribed entities in one set per concrete class and supplies the non-template half
 * of publishing. A publish copies the receivers of each matching handler, runs the handler on
 * those still live, and then either lets the tasks run on or waits for them all together. Settle
 * stands between a handler and the bus, turning failures into log entries so that one failing
 * receiver doesn't keep the others from running.
 */
#include "core/DynamicEventSystem.h"

#include "core/KivQuit.h"
#include "core/KivTaskHelper.h"
#include "core/LogPrinter.h"

#include <algorithm>
#include <iostream>

namespace Quarvel {

namespace DynamicEventDetail {

void Report(std::exception_ptr e) {
    if (KivQuit::IsCancelled(e)) return; // the quit stopping a handler is no failure
    std::string text = LogPrinter::Describe(e);
    std::cout << text << std::endl;
    // Standard output goes nowhere on a device; the error log is where failures are looked for.
    LogPrinter::Error(text);
}

namespace {
KivTask<> AwaitAndReport(Ref<Entity> receiver, KivTask<> task) {
    (void)receiver; // kept until the handler has finished
    try {
        co_await std::move(task);
    } catch (...) {
        // The quit stops the publisher too: it must not go on after its handlers.
        KivQuit::RethrowIfQuit(std::current_exception());
        Report(std::current_exception());
    }
}
} // namespace

// An empty task, left when Run threw before returning one, counts as finished. Completion is
// tested first so that only a pending task needs the extra waiting coroutine; for a finished one
// GetResult brings out a stored failure to report.
KivTask<> Settle(Ref<Entity> receiver, KivTask<> task) {
    if (task) {
        try {
            if (!task.IsCompleted()) return AwaitAndReport(std::move(receiver), std::move(task));
            task.GetResult();
        } catch (...) {
            Report(std::current_exception());
        }
    }
    return EventDetail::CompletedTask();
}

} // namespace DynamicEventDetail

DynamicEventSystem::DynamicEventSystem() : _array(64, nullptr) {}
DynamicEventSystem::~DynamicEventSystem() = default;

void DynamicEventSystem::Dispose() {
    registeredEntityDict.clear();
    needRemoveEntities.clear();
}

void DynamicEventSystem::RegisterEntity(Entity& entity) {
    uint32_t id = entity.GetEntityType().TypeId;
    // TypeId is the index itself: registering TypeId 7 in an empty table grows it to 8 slots, and
    // the unused ones stay null until their class first subscribes.
    if (id >= registeredEntityDict.size()) registeredEntityDict.resize(id + 1);
    std::unique_ptr<EntitySetOfClass>& set = registeredEntityDict[id];
    if (!set) set = std::make_unique<EntitySetOfClass>();
    set->Add(Ref<Entity>(entity));
}

void DynamicEventSystem::UnRegisterEntity(Entity& entity) {
    // This reference keeps the entity in memory while it is taken out of its set.
    Ref<Entity> ref(entity);
    if (std::find(needRemoveEntities.begin(), needRemoveEntities.end(), ref) == needRemoveEntities.end())
        needRemoveEntities.push_back(std::move(ref));
    ProcessRemove();
}

void DynamicEventSystem::ProcessRemove() {
    if (needRemoveEntities.empty()) return;
    for (const Ref<Entity>& entity : needRemoveEntities) {
        uint32_t id = entity->GetEntityType().TypeId;
        if (id >= registeredEntityDict.size() || !registeredEntityDict[id]) continue;
        registeredEntityDict[id]->Remove(entity);
        break;
    }
    needRemoveEntities.clear();
}

std::vector<Entity*>& DynamicEventSystem::GetArray(int count) {
    // A request for 65 against the initial 64 slots gives 130 null slots. Growing replaces the
    // contents, so earlier entries are lost; a request that fits leaves them in place.
    if (count > 0 && _array.size() < static_cast<size_t>(count)) _array = std::vector<Entity*>(static_cast<size_t>(count) * 2, nullptr);
    return _array;
}

ListComponent<WeakRef<Entity>>::Handle DynamicEventSystem::CopyReceivers(const IDynamicEvent<>& handler) const {
    const EntitySetOfClass* set = GetEntities(handler.EntityType());
    // A class that never subscribed and one whose set was emptied look the same to the caller.
    if (set == nullptr || set->Empty()) return nullptr;
    ListComponent<WeakRef<Entity>>::Handle copy = ListComponent<WeakRef<Entity>>::Create();
    for (const Ref<Entity>& entity : *set) copy->emplace_back(entity);
    return copy;
}

void DynamicEventSystem::Forget(KivTask<> task) {
    // A finished handler needs nothing more; Handle never fails, so a waiting one only needs to
    // be kept running.
    if (task.IsCompleted()) return;
    task.Coroutine();
}

// The list handle is taken by value so that it lives in the coroutine, since the span passed to
// WaitAll points into it during the wait.
KivTask<> DynamicEventSystem::WaitAndProcessRemove(ListComponent<KivTask<>>::Handle tasks) {
    if (tasks->empty()) co_return;
    try {
        co_await KivTaskHelper::WaitAll(std::span<KivTask<>>(*tasks));
        // The bus is looked up again because it may have gone during the wait.
        if (DynamicEventSystem* self = Instance()) self->ProcessRemove();
    } catch (...) {
        KivQuit::RethrowIfQuit(std::current_exception());
        DynamicEventDetail::Report(std::current_exception());
    }
}

} // namespace Quarvel
