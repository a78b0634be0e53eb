#pragma once
// Event handlers. An event is a small value type; every handler class registered for its type
// receives each publication together with the publisher's scene.
//
//     struct AppPauseEvent { bool isPause = false; };
//
//     class AppPauseEventSave final : public AEvent<AppPauseEvent> {
//     protected:
//         KivTask<> Run(EntityScene& scene, AppPauseEvent a) override {
//             if (a.isPause) Save(scene);
//             co_return;
//         }
//     };
//     r.Event<AppPauseEventSave>();                       // in the folder's Register function
//     EntityEventSystem::Instance()->Publish(scene, AppPauseEvent{true});
//
// Run is a coroutine: take what it keeps across a wait by value (see core/KivTask.h). The scene
// stays in memory until the handler has finished.
#include "core/EntityScene.h"
#include "core/EventSystemTypeKey.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

class EventSystemHandlers;

// Placed on every event handler class.
class EventAttribute : public BaseAttribute {};

class IEvent : public Object {
public:
    // The event type the handler takes.
    virtual const TypeKey& Type() const = 0;
    // The event type when this is an AEvent of it, else null: the publish operations' type test.
    const TypeKey* HandledType() const noexcept { return handled_; }

private:
    template <class A>
    friend class AEvent;
    const TypeKey* handled_ = nullptr;
};

namespace EventDetail {
// A task that has finished.
KivTask<> CompletedTask();
// Takes the outcome of a handler's task: an empty handle once it has finished (a failure is
// logged), else the pending task itself.
KivTask<> Settle(KivTask<> task) noexcept;
// Waits for a pending handler task, logs its failure and never fails itself. Holds `scene`
// until then.
KivTask<> AwaitAndLog(Ref<Entity> scene, KivTask<> task);
} // namespace EventDetail

template <class A>
class AEvent : public IEvent {
public:
    AEvent() noexcept { handled_ = &TypeKeyOf<A>(); }

    const TypeKey& Type() const final { return TypeKeyOf<A>(); }

    // Runs the handler; its failure, thrown or through its task, is logged. The returned task
    // finishes with the handler and never fails.
    KivTask<> Handle(EntityScene& scene, A a) {
        KivTask<> running = Start(scene, std::move(a));
        if (!running) return EventDetail::CompletedTask();
        return EventDetail::AwaitAndLog(Ref<Entity>(scene), std::move(running));
    }

protected:
    virtual KivTask<> Run(EntityScene& scene, A a) = 0;

private:
    friend class EventSystemHandlers;

    // Handle without the wrapper, for the many handlers that finish at once: empty when the
    // handler has finished (its failure logged), else its pending task, whose failure the caller
    // must log.
    KivTask<> Start(EntityScene& scene, A a) noexcept {
        KivTask<> task;
        bool started = false;
        CatchAndLog([&] {
            task = Run(scene, std::move(a));
            started = true;
        });
        if (!started) return {};
        return EventDetail::Settle(std::move(task));
    }
};

} // namespace Quarvel
