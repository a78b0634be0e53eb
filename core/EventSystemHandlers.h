#pragma once
// The event table and the invoke table of the event system, and the operations on them.
// EntityEventSystem builds both from the registry at start (AddTypes); they never change after.
#include "core/AEvent.h"
#include "core/EventInfo.h"
#include "core/InvokeHandler.h"
#include "core/ListComponent.h"
#include "core/UnOrderMultiMap.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quarvel {

namespace EventDetail {
// Publish's fire-and-forget wait for a handler that did not finish at once.
KivVoid ForgetAndLog(Ref<Entity> scene, KivTask<> task);
} // namespace EventDetail

class EventSystemHandlers {
public:
    using ClassSet = OrderedSet<const ClassInfo*>;

    EventSystemHandlers(const EventSystemHandlers&) = delete;
    EventSystemHandlers& operator=(const EventSystemHandlers&) = delete;

    // Starts every handler of T in registration order and returns: each handler runs until its
    // first wait on something unfinished before the next one starts. Handler failures are logged.
    template <class T>
    void Publish(EntityScene& scene, T a);

    // Starts the handlers as Publish does; the task finishes once every handler has finished,
    // waits included. It never fails because of a handler.
    //
    // g++ 12 destroys an aggregate temporary with a non-trivial member (an event holding a
    // std::string) twice when it is written inside the co_await expression, so take the task
    // first when the event value holds one:
    //     KivTask<> shown = events->PublishAsync(scene, ShowWindowEvent{name});
    //     co_await std::move(shown);
    template <class T>
    KivTask<> PublishAsync(EntityScene& scene, T a);

    // Runs the one handler registered for (A, type) at once, returning its result (nothing for
    // AInvokeHandler<A>). Fails with "Invoke error: A", "Invoke error: A type" or "Invoke error,
    // not AInvokeHandler: A type"; the handler's own exception reaches the caller too.
    template <class A, class T = void>
    T Invoke(int type, A args);

    // Registrations of T, in order (empty when none).
    template <class T>
    const std::vector<EventInfo>& GetEventInfos() const {
        const std::vector<EventInfo>* list = FindEvents(TypeKeyOf<T>());
        return list != nullptr ? *list : noEvents_;
    }

protected:
    EventSystemHandlers();
    ~EventSystemHandlers();

    // One object per class carrying EventAttribute, one entry per attribute. A class that is not
    // an IEvent fails with "type not is AEvent: " and the class name.
    void BuildEventTable(const ClassSet& classes);
    // One object per class carrying InvokeAttribute, filed under its argument type and each
    // attribute's number. A class that is not an IInvoke fails with "type not is callback: ", a
    // number taken twice for one argument type with "action type duplicate: A number".
    void BuildInvokeTable(const ClassSet& classes);
    void ClearHandlerTables();

private:
    using InvokeMap = std::unordered_map<int, IInvoke*>;

    const std::vector<EventInfo>* FindEvents(const TypeKey& key) const noexcept {
        if (key.Id >= _allEvents.size() || _allEvents[key.Id].empty()) return nullptr;
        return &_allEvents[key.Id];
    }
    // The handler of (argument type, number); the first two Invoke errors when there is none.
    IInvoke& FindInvoke(const TypeKey& argument, int type) const;
    [[noreturn]] static void ThrowNotInvokeHandler(const TypeKey& argument, int type);
    static KivTask<> WaitHandlers(ListComponent<KivTask<>>::Handle tasks);

    std::vector<std::vector<EventInfo>> _allEvents;        // by the event's TypeKey
    std::vector<std::unique_ptr<InvokeMap>> _allInvokes;   // by the argument's TypeKey
    std::vector<std::unique_ptr<IEvent>> eventObjects_;    // one per handler class
    std::vector<std::unique_ptr<IInvoke>> invokeObjects_;
    std::vector<EventInfo> noEvents_;
};

template <class T>
void EventSystemHandlers::Publish(EntityScene& scene, T a) {
    const TypeKey& key = TypeKeyOf<T>();
    const std::vector<EventInfo>* list = FindEvents(key);
    if (list == nullptr) return;
    for (const EventInfo& info : *list) {
        if (info.IEvent->HandledType() != &key) continue;
        KivTask<> running = static_cast<AEvent<T>*>(info.IEvent)->Start(scene, a);
        if (running) EventDetail::ForgetAndLog(Ref<Entity>(scene), std::move(running));
    }
}

template <class T>
KivTask<> EventSystemHandlers::PublishAsync(EntityScene& scene, T a) {
    const TypeKey& key = TypeKeyOf<T>();
    const std::vector<EventInfo>* list = FindEvents(key);
    if (list == nullptr) return EventDetail::CompletedTask();
    // Handlers that finish at once need no waiting, so the list is taken for the first one that
    // does not.
    ListComponent<KivTask<>>::Handle tasks;
    for (const EventInfo& info : *list) {
        if (info.IEvent->HandledType() != &key) continue;
        KivTask<> running = static_cast<AEvent<T>*>(info.IEvent)->Start(scene, a);
        if (!running) continue;
        if (!tasks) tasks = ListComponent<KivTask<>>::Create();
        tasks->push_back(EventDetail::AwaitAndLog(Ref<Entity>(scene), std::move(running)));
    }
    if (!tasks) return EventDetail::CompletedTask();
    return WaitHandlers(std::move(tasks));
}

template <class A, class T>
T EventSystemHandlers::Invoke(int type, A args) {
    const TypeKey& key = TypeKeyOf<A>();
    IInvoke& handler = FindInvoke(key, type);
    if (!handler.IsHandlerOf<A, T>()) ThrowNotInvokeHandler(key, type);
    return static_cast<AInvokeHandler<A, T>&>(handler).Handle(std::move(args));
}

} // namespace Quarvel
