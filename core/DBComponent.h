#pragma once
#include "core/DBCollection.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quarvel {

// The save database: one DBCollection child per saved class. The lookup maps are rebuilt at
// load; only the collections are saved.
class DBComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy {
    KIV_ENTITY(DBComponent)

public:
    inline static DBComponent* Instance = nullptr;

    std::unordered_map<std::string, int64_t> typeDict;          // class full name -> collection Id
    std::unordered_map<int64_t, Ref<DBCollection>> childDict;    // collection Id -> collection

    KIV_SAVED(10001, &DBComponent::componentsDB, &DBComponent::childrenDB, &DBComponent::Id)
};

class DBComponentSystem {
public:
    static DBCollection* GetCollection(const DBComponent& self, const std::string& typeName);
    template <class T>
    static DBCollection* GetCollection(const DBComponent& self) {
        return GetCollection(self, T::StaticType().FullName);
    }

    // The entity registered under `id` in the named collection, or null.
    static Entity* Query(const DBComponent& self, int64_t id, const std::string& collection);
    // The same in T's collection; an entry that is not a T is null too.
    template <class T>
    static T* Query(const DBComponent& self, int64_t id) {
        return dynamic_cast<T*>(Query(self, id, T::StaticType().FullName));
    }

    // Registers an entity for saving, once: every later write includes its current state.
    static void Save(DBComponent& self, Entity* entity);
    static void Save(DBComponent& self, const std::vector<Entity*>* entities);

    static void AddToDict(DBComponent& self, DBCollection& child);

    // A database read from the file, before it is attached. Every collection must name a saved
    // class, once, and every entry must sit under its own Id; otherwise the file does not fit
    // together and the reason is returned (empty when it fits). An entry of another class than
    // its collection's (a damaged tag) is logged and dropped, so the component it stood for is
    // made anew and registered in its place.
    static std::string CheckLoaded(DBComponent& self);
    // The named collection of a database, attached or just read.
    static DBCollection* FindLoadedCollection(const DBComponent& self, std::string_view typeName);

    class DBComponentAwakeSystem final : public AwakeSystem<DBComponent> {
    protected:
        void Awake(DBComponent& self) override { DBComponent::Instance = &self; }
    };
    class DBComponentDeserializeSystem final : public DeserializeSystem<DBComponent> {
    protected:
        void Deserialize(DBComponent& self) override;
    };
    // Forgets the static reference, which would dangle once the database is freed.
    class DBComponentDestroySystem final : public DestroySystem<DBComponent> {
    protected:
        void Destroy(DBComponent& self) override;
    };
};

} // namespace Quarvel
