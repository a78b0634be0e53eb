#pragma once
// The board's publications. The awaited ones return the task, to be taken into a local before
// the co_await: g++ 12 mishandles an event temporary with a Ref member written inside a co_await
// expression, and the entities it names would never be released.
#include "core/DynamicEventSystem.h"
#include "core/EntityEventSystem.h"
#include "core/KivTask.h"

#include <utility>

namespace Quarvel {

class MergePublish {
public:
    template <class E>
    static KivTask<> Awaited(EntityScene& scene, E e) {
        EntityEventSystem* events = EntityEventSystem::Instance();
        return events != nullptr ? events->PublishAsync(scene, std::move(e)) : EventDetail::CompletedTask();
    }
    template <class E>
    static KivTask<> AwaitedDynamic(EntityScene& scene, E e) {
        DynamicEventSystem* events = DynamicEventSystem::Instance();
        return events != nullptr ? events->PublishAsync(scene, std::move(e)) : EventDetail::CompletedTask();
    }
    template <class E>
    static void Forget(EntityScene& scene, E e) {
        if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Publish(scene, std::move(e));
    }
    template <class E>
    static void ForgetDynamic(EntityScene& scene, E e) {
        if (DynamicEventSystem* events = DynamicEventSystem::Instance()) events->Publish(scene, std::move(e));
    }
};

} // namespace Quarvel
