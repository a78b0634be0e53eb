#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>
#include <map>
#include <string>

namespace Quarvel {

// The saved map from entity Id to entity of one collection. Each entry remembers the instance it
// was while live, so an entry whose entity has been disposed since (its scene went) is neither
// returned nor written, and a new entity may take its place. An entry read from the file and not
// yet attached is kept as it is.
class DBEntityMap {
public:
    // The entity under `id`; null when absent or disposed since it was seen live.
    Entity* Get(int64_t id) const;
    // Enters the entity under its Id; a live or loaded entry of that Id stays and false is
    // returned, a disposed one is replaced.
    bool TryAdd(Entity& entity);
    // Remembers that the entry's entity is now attached (its instance id).
    void MarkLive(int64_t id);
    // Puts the entity under its Id, whatever was there.
    void Replace(Entity& entity);
    void Erase(int64_t id) { entries_.erase(id); }
    // Each entry that would be written, with its key.
    template <class F>
    void ForEach(F&& visit) const {
        for (const auto& [id, entry] : entries_)
            if (!Gone(entry)) visit(id, *entry.entity);
    }

    // Entries that would be written (live or loaded, not disposed).
    size_t Count() const;
    bool Contains(int64_t id) const { return Get(id) != nullptr; }

private:
    struct Entry {
        Ref<Entity> entity;
        mutable int64_t instanceId = 0; // 0: read from the file and not seen attached yet
    };
    static bool Gone(const Entry& entry);

    std::map<int64_t, Entry> entries_;

    friend struct SaveCodec<DBEntityMap>;
};

// Written as a map of int64 to entity: 8-byte keys, each followed by an entity reference.
template <>
struct SaveCodec<DBEntityMap> {
    static constexpr size_t MinBytes = 4;
    static void Write(SaveWriter& w, const DBEntityMap& map);
    static void Read(SaveReader& r, DBEntityMap& map);
    static void Zero(DBEntityMap& map) { map.entries_.clear(); }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name);
    static std::string WireName() { return "map int64 to entity"; }
};

// The saved entities of one class, keyed by Id (a scene component by its scene's Id).
class DBCollection final : public Entity, public IAwake<std::string>, public ISerializeToEntity {
    KIV_ENTITY(DBCollection)

public:
    // "Quarvel.WorldComponent": the class whose entities it holds.
    std::string typeName;
    DBEntityMap childDict;

    KIV_SAVED(10002, &DBCollection::componentsDB, &DBCollection::typeName, &DBCollection::childrenDB,
              &DBCollection::Id, &DBCollection::childDict)
};

class DBCollectionSystem {
public:
    // Enters the entity under its Id unless one is there already (the first one stays).
    static bool TryAdd(DBCollection& self, Entity& entity) { return self.childDict.TryAdd(entity); }
    static Entity* TryGet(const DBCollection& self, int64_t id) { return self.childDict.Get(id); }
    template <class T>
    static T* TryGet(const DBCollection& self, int64_t id) {
        return dynamic_cast<T*>(TryGet(self, id));
    }

    class DBCollectionAwakeSystem final : public AwakeSystem<DBCollection, std::string> {
    protected:
        void Awake(DBCollection& self, std::string typeName) override { self.typeName = std::move(typeName); }
    };
};

} // namespace Quarvel
