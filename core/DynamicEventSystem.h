#pragma once
// The dynamic event bus: the subscribed entities by class, and the publish operations. Entities
// subscribe through DynamicEventComponent; publishers use DynamicEventSystem::Instance().
#include "core/AEvent.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/EntityScene.h"
#include "core/ListComponent.h"
#include "core/SceneTypeHelper.h"
#include "core/Singleton.h"
#include "core/UnOrderMultiMap.h"
#include "core/WeakRef.h"

#include <memory>
#include <vector>

namespace Quarvel {

class DynamicEventSystem final : public Singleton<DynamicEventSystem>, public ISingletonAwake {
public:
    using EntitySetOfClass = OrderedSet<Ref<Entity>>;

    DynamicEventSystem();
    ~DynamicEventSystem() override;

    void Awake() override {}
    // Lets go of every subscriber.
    void Dispose() override;

    // Subscribes the entity under its concrete class; twice changes nothing.
    void RegisterEntity(Entity& entity);
    // Unsubscribes the entity at once; one that is not subscribed changes nothing.
    void UnRegisterEntity(Entity& entity);
    void ProcessRemove();

    // Runs every handler of A whose filter shares a bit with the scene type, once for every live
    // subscriber of its receiver class, fire-and-forget. Handler failures are reported, never
    // passed on.
    template <class A>
    void Publish(Quarvel::SceneType sceneType, A a);
    template <class A>
    void Publish(EntityScene& scene, A a) {
        Publish(scene.SceneType(), std::move(a));
    }
    // As Publish; the task finishes once every handler run has finished.
    template <class A>
    KivTask<> PublishAsync(Quarvel::SceneType sceneType, A a);
    template <class A>
    KivTask<> PublishAsync(EntityScene& scene, A a) {
        return PublishAsync(scene.SceneType(), std::move(a));
    }

    // The reusable entity array, grown to twice `count` when shorter than `count`.
    std::vector<Entity*>& GetArray(int count);

    // The subscribers of exactly that class, or null when none ever subscribed.
    const EntitySetOfClass* GetEntities(const Quarvel::EntityType& type) const noexcept {
        if (type.TypeId >= registeredEntityDict.size()) return nullptr;
        return registeredEntityDict[type.TypeId].get();
    }

private:
    // The subscribers of the handler's receiver class, copied so that handlers may subscribe
    // and unsubscribe during the walk; null when there are none. Each copy reads null once its
    // entity is disposed or its pooled object serves another entity meanwhile.
    ListComponent<WeakRef<Entity>>::Handle CopyReceivers(const IDynamicEvent<>& handler) const;
    static KivTask<> WaitAndProcessRemove(ListComponent<KivTask<>>::Handle tasks);
    static void Forget(KivTask<> task);
    // Calls `call(handler, receiver)` for every live subscriber of every handler of A whose scene
    // type matches; false when A has no handler table at all.
    template <class A, class F>
    bool ForEachReceiver(Quarvel::SceneType sceneType, F&& call);

    // By the entity class's TypeId; an emptied set stays.
    std::vector<std::unique_ptr<EntitySetOfClass>> registeredEntityDict;
    std::vector<Ref<Entity>> needRemoveEntities;
    std::vector<Entity*> _array;
};

template <class A, class F>
bool DynamicEventSystem::ForEachReceiver(Quarvel::SceneType sceneType, F&& call) {
    DynamicEventTypeSystem* types = DynamicEventTypeSystem::Instance();
    const TypeKey& key = TypeKeyOf<A>();
    const std::vector<DynamicEventInfo>* infos = types != nullptr ? types->GetEventInfos(key) : nullptr;
    if (infos == nullptr) return false;
    for (const DynamicEventInfo& info : *infos) {
        if (!SceneTypeHelper::HasSameFlag(sceneType, info.SceneType)) continue;
        if (info.DynamicEvent->HandledType() != &key) continue;
        auto* handler = static_cast<IDynamicEvent<A>*>(info.DynamicEvent);
        // A copy: handlers may subscribe and unsubscribe while the walk goes on.
        ListComponent<WeakRef<Entity>>::Handle receivers = CopyReceivers(*handler);
        if (!receivers) continue;
        for (const WeakRef<Entity>& receiver : *receivers) {
            // The very entity that was copied: not one its pooled object became meanwhile.
            if (Entity* live = receiver.Get()) call(*handler, *live);
        }
    }
    return true;
}

template <class A>
void DynamicEventSystem::Publish(Quarvel::SceneType sceneType, A a) {
    ForEachReceiver<A>(sceneType,
                       [&](IDynamicEvent<A>& handler, Entity& receiver) { Forget(handler.Handle(receiver, a)); });
}

template <class A>
KivTask<> DynamicEventSystem::PublishAsync(Quarvel::SceneType sceneType, A a) {
    ListComponent<KivTask<>>::Handle tasks = ListComponent<KivTask<>>::Create();
    bool any = ForEachReceiver<A>(sceneType, [&](IDynamicEvent<A>& handler, Entity& receiver) {
        tasks->push_back(handler.Handle(receiver, a));
    });
    if (!any) return EventDetail::CompletedTask();
    return WaitAndProcessRemove(std::move(tasks));
}

} // namespace Quarvel
