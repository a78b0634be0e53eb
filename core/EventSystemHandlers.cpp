/*
 * Builds the event and invoke tables, looks up invoke handlers and wraps handler tasks so that
 * their failures reach the log. Each builder makes one handler object per class; the object
 * vectors own these, and the tables hold plain pointers to them. Both tables are indexed by type
 * id: an event id leads to a list of handlers, an argument id to a map from number to a single
 * handler.
 */
#include "core/EventSystemHandlers.h"

#include "core/KivQuit.h"
#include "core/LogPrinter.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace Detail {
// Ids count up from 0 without gaps, which lets the tables use them directly as vector indexes.
uint32_t NextTypeKeyId() {
    static uint32_t next = 0;
    return next++;
}
} // namespace Detail

namespace EventDetail {

KivTask<> CompletedTask() {
    KivTask<> done = KivTask<>::Create(true);
    done.SetResult();
    return done;
}

// A completed task is consumed here, so its exception is logged at once and an empty task comes
// back. A pending one is returned unread for the caller to await.
KivTask<> Settle(KivTask<> task) noexcept {
    bool pending = false;
    CatchAndLog([&] {
        if (task.IsCompleted()) task.GetResult();
        else pending = true;
    });
    if (pending) return task;
    return {};
}

KivTask<> AwaitAndLog(Ref<Entity> scene, KivTask<> task) {
    (void)scene; // kept until the handler has finished
    try {
        co_await std::move(task);
    } catch (...) {
        // The quit stops the publisher too: it must not go on after its handlers.
        KivQuit::RethrowIfQuit(std::current_exception());
        LogPrinter::Error(std::current_exception());
    }
}

// Unlike AwaitAndLog, this passes a quit to the log like any other exception instead of rethrowing
// it.
KivVoid ForgetAndLog(Ref<Entity> scene, KivTask<> task) {
    (void)scene;
    try {
        co_await std::move(task);
    } catch (...) {
        LogPrinter::Error(std::current_exception());
    }
}

} // namespace EventDetail

EventSystemHandlers::EventSystemHandlers() = default;
EventSystemHandlers::~EventSystemHandlers() = default;

// The tables are emptied before the objects they point to are destroyed.
void EventSystemHandlers::ClearHandlerTables() {
    _allEvents.clear();
    _allInvokes.clear();
    eventObjects_.clear();
    invokeObjects_.clear();
}

void EventSystemHandlers::BuildEventTable(const ClassSet& classes) {
    _allEvents.clear();
    eventObjects_.clear();
    eventObjects_.reserve(classes.Count());
    for (const ClassInfo* info : classes) {
        // Classes registered as event handlers make theirs without a run-time cast.
        std::unique_ptr<IEvent> created = info->EventFactory != nullptr ? info->EventFactory() : info->CreateAs<IEvent>();
        if (!created) throw std::runtime_error("type not is AEvent: " + info->FullName);
        IEvent* handler = eventObjects_.emplace_back(std::move(created)).get();
        uint32_t id = handler->Type().Id;
        // A class carrying the attribute twice is entered twice with the same object. The table
        // grows on demand: id 5 in a table of 3 resizes it to 6, leaving 3 and 4 empty.
        info->ForEachAttribute<EventAttribute>([&](const EventAttribute&) {
            if (id >= _allEvents.size()) _allEvents.resize(id + 1);
            _allEvents[id].emplace_back(handler);
        });
    }
}

void EventSystemHandlers::BuildInvokeTable(const ClassSet& classes) {
    _allInvokes.clear();
    invokeObjects_.clear();
    invokeObjects_.reserve(classes.Count());
    for (const ClassInfo* info : classes) {
        std::unique_ptr<IInvoke> created =
            info->InvokeFactory != nullptr ? info->InvokeFactory() : info->CreateAs<IInvoke>();
        if (!created) throw std::runtime_error("type not is callback: " + info->FullName);
        IInvoke* handler = invokeObjects_.emplace_back(std::move(created)).get();
        const TypeKey& argument = handler->Type();
        info->ForEachAttribute<InvokeAttribute>([&](const InvokeAttribute& attribute) {
            int number = attribute.Type;
            if (argument.Id >= _allInvokes.size()) _allInvokes.resize(argument.Id + 1);
            std::unique_ptr<InvokeMap>& map = _allInvokes[argument.Id];
            // A map exists only for argument types that have a handler, so FindInvoke must test
            // for null as well as for an id past the end.
            if (!map) map = std::make_unique<InvokeMap>();
            // Numbers must be unique within one argument type; another argument type may reuse
            // them, as it has its own map.
            if (!map->emplace(number, handler).second)
                throw std::runtime_error("action type duplicate: " + argument.Name + " " + std::to_string(number));
        });
    }
}

IInvoke& EventSystemHandlers::FindInvoke(const TypeKey& argument, int type) const {
    if (argument.Id >= _allInvokes.size() || !_allInvokes[argument.Id])
        throw std::runtime_error("Invoke error: " + argument.Name);
    const InvokeMap& map = *_allInvokes[argument.Id];
    auto it = map.find(type);
    if (it == map.end()) throw std::runtime_error("Invoke error: " + argument.Name + " " + std::to_string(type));
    return *it->second;
}

void EventSystemHandlers::ThrowNotInvokeHandler(const TypeKey& argument, int type) {
    throw std::runtime_error("Invoke error, not AInvokeHandler: " + argument.Name + " " + std::to_string(type));
}

KivTask<> EventSystemHandlers::WaitHandlers(ListComponent<KivTask<>>::Handle tasks) {
    // Every task was started already and none fails (each logs its own handler's failure), so
    // awaiting them one after another ends when the slowest has finished, like a wait for all.
    for (KivTask<>& task : *tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            // A quit ends the wait at once, and the tasks later in the list are not awaited here.
            KivQuit::RethrowIfQuit(std::current_exception());
            LogPrinter::Error(std::current_exception());
        }
    }
}

} // namespace Quarvel
