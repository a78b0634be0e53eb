/*
 * Keeps saved entities by Id and tells live entries from disposed ones by comparing the instance
 * id noted in the entry with the entity's present one. Lookups, counting and writing share that
 * one test, so they agree on which entries exist. Reading enters entities with a noted id of 0,
 * which is filled in once they are seen attached.
 */
#include "core/DBCollection.h"

namespace Quarvel {

bool DBEntityMap::Gone(const Entry& entry) {
    int64_t now = entry.entity->InstanceId();
    if (entry.instanceId == 0) {
        // Loaded and not seen attached: note it now if it is.
        entry.instanceId = now;
        return false;
    }
    // With 7 noted, a present id of 7 means live, while 0 or 9 means gone.
    return now != entry.instanceId; // disposed (0), or a pooled object reused as another
}

Entity* DBEntityMap::Get(int64_t id) const {
    auto it = entries_.find(id);
    if (it == entries_.end() || Gone(it->second)) return nullptr;
    return it->second.entity.get();
}

bool DBEntityMap::TryAdd(Entity& entity) {
    auto it = entries_.find(entity.Id);
    if (it != entries_.end() && !Gone(it->second)) return false;
    // The key may still hold a gone entry, which a plain insert would leave in place.
    entries_.insert_or_assign(entity.Id, Entry{Ref<Entity>(entity), entity.InstanceId()});
    return true;
}

void DBEntityMap::Replace(Entity& entity) {
    entries_.insert_or_assign(entity.Id, Entry{Ref<Entity>(entity), entity.InstanceId()});
}

void DBEntityMap::MarkLive(int64_t id) {
    auto it = entries_.find(id);
    if (it != entries_.end()) it->second.instanceId = it->second.entity->InstanceId();
}

size_t DBEntityMap::Count() const {
    size_t n = 0;
    for (const auto& [id, entry] : entries_) n += Gone(entry) ? 0 : 1;
    return n;
}

void SaveCodec<DBEntityMap>::Write(SaveWriter& w, const DBEntityMap& map) {
    // The count has to match the entries written below, so both leave out the gone ones.
    w.WriteCollectionHeader(map.Count());
    for (const auto& [id, entry] : map.entries_) {
        if (DBEntityMap::Gone(entry)) continue;
        w.WriteFixed<int64_t>(id);
        EntityFormatter::Serialize(w, entry.entity.get());
    }
}

void SaveCodec<DBEntityMap>::Read(SaveReader& r, DBEntityMap& map) {
    map.entries_.clear();
    int32_t count = r.ReadCollectionHeader(8 + 1, "map");
    // A negative count, which Dump shows as null, runs no rounds and leaves the map empty.
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = r.ReadFixed<int64_t>();
        Ref<Entity> entity = EntityFormatter::Deserialize(r);
        // A null entity is skipped after its bytes are read, so the reader stays in step; a
        // repeated key keeps the later entity.
        if (entity) map.entries_.insert_or_assign(id, DBEntityMap::Entry{std::move(entity), 0});
    }
}

void SaveCodec<DBEntityMap>::Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
    int32_t count = r.ReadCollectionHeader(8 + 1, "map");
    if (count < 0) return d.Line(name, "null");
    if (count == 0) return d.Line(name, "empty");
    d.Open(name, "map of " + std::to_string(count));
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = r.ReadFixed<int64_t>();
        EntityFormatter::Dump(r, d, "Id " + std::to_string(id));
    }
    d.Close();
}

} // namespace Quarvel
