#pragma once
#include "core/EntityCore.h"
#include "core/EventSystemHandlers.h"
#include "core/InstanceIdTable.h"
#include "core/Singleton.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"
#include "core/TypeSystems.h"
#include "core/UnOrderMultiMap.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quarvel {

// The registry of the game's classes and the dispatcher of the entity life-cycle systems:
// awake, destroy and deserialize at once when the entity operations call for them; update and
// late update once per frame over queues of instance ids.
// It also holds the event and invoke tables (EventSystemHandlers: Publish, PublishAsync, Invoke).
class EntityEventSystem final : public Singleton<EntityEventSystem>,
                                public ISingletonUpdate,
                                public ISingletonLateUpdate,
                                public EventSystemHandlers {
public:
    using ClassSet = OrderedSet<const ClassInfo*>;

    EntityEventSystem();
    ~EntityEventSystem() override;

    // Takes the game's classes (the per-folder registration functions filled `registry`) and
    // rebuilds every table from scratch; the queues are left alone.
    void AddTypes(TypeRegistry registry);

    // The classes carrying attribute A (the registry's own set; an empty one when none).
    template <class A>
    const ClassSet& GetTypes() const {
        return GetTypes(std::type_index(typeid(A)));
    }
    const ClassSet& GetTypes(std::type_index attribute) const { return _types[attribute]; }
    // Every class by full name.
    const TypeRegistry::NameIndex& GetTypes() const { return registry_.ByName(); }
    // The class of that full name; an unknown name throws std::out_of_range.
    const ClassInfo& GetType(std::string_view fullName) const;
    // Every class in the order of registration.
    const TypeRegistry& Registry() const { return registry_; }

    // Puts a newly registered entity into the per-frame queues its class has systems for.
    void RegisterSystem(Entity& entity);

    // Runs the awake systems filed under exactly these argument types.
    template <class... A>
    void Awake(Entity& entity, const A&... args);
    using Singleton<EntityEventSystem>::Destroy; // the singleton's own Destroy stays callable
    void Destroy(Entity& entity);
    void Deserialize(Entity& entity);

    void Update() override;
    void LateUpdate() override;
    // Nothing calls it: load systems are registered but never run.
    void Load();

    void Dispose() override;

    const TypeSystems& GetTypeSystems() const { return typeSystems; }
    size_t QueueCount(InstanceQueueIndex queue) const { return queues[static_cast<size_t>(queue)].Count(); }

private:
    template <class Kind>
    void RunQueue(InstanceQueueIndex queue);
    template <class Kind>
    void RunNow(Entity& entity);
    void ReleaseQueues();
    void WarnAwakeNotFound(const Entity& entity, const SystemKind& kind) const;
    // Filled by the event bus: the event handlers and the invoke handlers.
    void BuildHandlerTables();

    UnOrderMultiMapSet<std::type_index, const ClassInfo*> _types;
    TypeSystems typeSystems;
    std::array<InstanceIdQueue, static_cast<size_t>(InstanceQueueIndex::Max)> queues;

    TypeRegistry registry_;                        // owns the class records
    std::vector<std::unique_ptr<ISystemType>> systems_; // one object per system class
};

template <class... A>
void EntityEventSystem::Awake(Entity& entity, const A&... args) {
    static_assert(sizeof...(A) <= 4, "awake takes at most four arguments");
    static_assert(((!std::is_same_v<A, const char*> && !std::is_same_v<A, char*>)&&...),
                  "awake arguments are matched by type: pass std::string, not a literal");
    const SystemKind& kind = KindOf<IAwakeSystem<A...>>();
    const TypeSystems::List systems = typeSystems.GetSystems(entity.GetEntityType(), kind);
    if (systems.empty()) {
        WarnAwakeNotFound(entity, kind);
        return;
    }
    for (ISystemType* system : systems)
        CatchAndLog([&] { static_cast<IAwakeSystem<A...>*>(system)->Run(entity, args...); });
}

} // namespace Quarvel
