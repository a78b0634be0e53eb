#pragma once
// Dynamic event handlers: an event published on the dynamic bus runs the handler once for every
// subscribed entity of its receiver class (exactly that class). An entity subscribes by holding a
// DynamicEventComponent.
//
//     class DynamicShowWindowEventNotifyShow final : public ADynamicEvent<RateComponent, ShowWindowEvent> {
//     protected:
//         KivTask<> Run(RateComponent& self, ShowWindowEvent a) override { ...; co_return; }
//     };
//     r.DynamicEvent<DynamicShowWindowEventNotifyShow>(SceneType::All);
//     DynamicEventSystem::Instance()->Publish(scene, ShowWindowEvent{...});
//
// Run is a coroutine; the receiver stays in memory until it has finished, but it may be disposed
// during a wait (compare its InstanceId across waits).
#include "core/EntityCore.h"
#include "core/EventSystemTypeKey.h"
#include "core/KivTask.h"
#include "core/SceneType.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"

#include <exception>

namespace Quarvel {

// Placed on every dynamic handler class, with the scene types it accepts (a bit mask).
class DynamicEventAttribute : public BaseAttribute {
public:
    explicit DynamicEventAttribute(Quarvel::SceneType sceneType) : SceneType(sceneType) {}
    Quarvel::SceneType SceneType;
};

template <class T = void>
class IDynamicEvent;

// What every dynamic handler tells the bus: the event type and the receiving entity class.
template <>
class IDynamicEvent<void> : public Object {
public:
    virtual const TypeKey& ArgType() const = 0;
    virtual const Quarvel::EntityType& EntityType() const = 0;
    // The event type when this is an IDynamicEvent<T> of it, else null: the bus's type test.
    const TypeKey* HandledType() const noexcept { return handled_; }

private:
    template <class T>
    friend class IDynamicEvent;
    const TypeKey* handled_ = nullptr;
};

template <class T>
class IDynamicEvent : public IDynamicEvent<> {
public:
    IDynamicEvent() noexcept { handled_ = &TypeKeyOf<T>(); }
    virtual KivTask<> Handle(Entity& receiver, T a) = 0;
};

namespace DynamicEventDetail {
// A dynamic handler's failure: written to standard output and to the error log.
void Report(std::exception_ptr e);
// The outcome of Run's task: a finished task (a failure reported) or a wait for it that
// reports its failure. Holds `receiver` until then. Never fails.
KivTask<> Settle(Ref<Entity> receiver, KivTask<> task);
} // namespace DynamicEventDetail

// A handler of event B for receivers of class A. A handler class overrides Run only.
template <class A, class B>
class ADynamicEvent : public IDynamicEvent<B> {
    static_assert(DeclaresEntity<A>, "receivers are entity classes declaring KIV_ENTITY");

public:
    // Runs Run with the receiver; a failure is reported, never passed on: the task never fails.
    KivTask<> Handle(Entity& receiver, B a) final {
        KivTask<> task;
        try {
            auto* self = dynamic_cast<A*>(&receiver);
            if (self == nullptr) Detail::ThrowInvalidCast(receiver, A::StaticType());
            task = Run(*self, std::move(a));
        } catch (...) {
            DynamicEventDetail::Report(std::current_exception());
        }
        return DynamicEventDetail::Settle(Ref<Entity>(receiver), std::move(task));
    }
    const TypeKey& ArgType() const final { return TypeKeyOf<B>(); }
    const Quarvel::EntityType& EntityType() const final { return A::StaticType(); }

protected:
    virtual KivTask<> Run(A& self, B a) = 0;
};

// One registration: the attribute's scene-type filter and the handler object (owned by
// DynamicEventTypeSystem).
class DynamicEventInfo {
public:
    DynamicEventInfo(Quarvel::SceneType sceneType, IDynamicEvent<>* dynamicEvent)
        : SceneType(sceneType), DynamicEvent(dynamicEvent) {}
    Quarvel::SceneType SceneType;
    IDynamicEvent<>* DynamicEvent;
};

} // namespace Quarvel
