/*
 * Finds the collection of a class in two steps, from class name to collection Id and from Id to
 * collection, and registers entities there for saving. A missing collection is made on the first
 * save of its class. A database just read from the file still has its collections in childrenDB,
 * where they are checked and searched directly; the deserialize system later enters the attached
 * children in the lookup maps.
 */
#include "core/DBComponent.h"

#include "core/LogPrinter.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Quarvel {

DBCollection* DBComponentSystem::GetCollection(const DBComponent& self, const std::string& typeName) {
    auto name = self.typeDict.find(typeName);
    if (name == self.typeDict.end()) return nullptr;
    auto it = self.childDict.find(name->second);
    return it == self.childDict.end() ? nullptr : it->second.get();
}

Entity* DBComponentSystem::Query(const DBComponent& self, int64_t id, const std::string& collection) {
    DBCollection* found = GetCollection(self, collection);
    return found == nullptr ? nullptr : DBCollectionSystem::TryGet(*found, id);
}

void DBComponentSystem::Save(DBComponent& self, Entity* entity) {
    if (entity == nullptr) {
        LogPrinter::Error("save entity is null");
        return;
    }
    const std::string& typeName = entity->GetEntityType().FullName;
    DBCollection* collection = GetCollection(self, typeName);
    if (collection == nullptr) {
        collection = self.AddChild<DBCollection>(typeName);
        // Without this entry the next save of the class would add a second collection of the same
        // name, which CheckLoaded refuses at load.
        AddToDict(self, *collection);
    }
    // False means a live or loaded entry already holds the Id. If it has the same class it stays,
    // even when it is a different object.
    if (DBCollectionSystem::TryAdd(*collection, *entity)) return;
    Entity* held = DBCollectionSystem::TryGet(*collection, entity->Id);
    if (held != nullptr && &held->GetEntityType() != &entity->GetEntityType()) {
        // A damaged entry would otherwise keep the new component out of every save for good.
        LogPrinter::Error("damaged save entry: the collection " + typeName + " held a " + held->GetEntityType().FullName +
                          " under Id " + std::to_string(entity->Id) + "; replaced by the new one");
        collection->childDict.Replace(*entity);
    }
}

void DBComponentSystem::Save(DBComponent& self, const std::vector<Entity*>* entities) {
    if (entities == nullptr) {
        LogPrinter::Error("save entity is null");
        return;
    }
    for (Entity* entity : *entities)
        if (entity != nullptr) Save(self, entity);
}

DBCollection* DBComponentSystem::FindLoadedCollection(const DBComponent& self, std::string_view typeName) {
    // Empty maps mean that no collection has been entered yet, so the list read from the file is
    // searched instead.
    if (!self.typeDict.empty()) return GetCollection(self, std::string(typeName));
    if (self.childrenDB == nullptr) return nullptr;
    for (Entity* child : *self.childrenDB)
        if (auto* collection = dynamic_cast<DBCollection*>(child); collection != nullptr && collection->typeName == typeName)
            return collection;
    return nullptr;
}

namespace {
// Drops the entries of another class than the collection's; a reason when an entry is not under
// its own Id.
std::string CheckEntries(DBCollection& collection, const EntityType& type) {
    // Keys are gathered first and erased after the walk, since erasing inside ForEach would
    // invalidate the iterator it stands on.
    std::vector<int64_t> wrongClass;
    std::string misplaced;
    collection.childDict.ForEach([&](int64_t key, const Entity& entity) {
        // The class is tested before the Id, so an entry wrong in both is dropped and does not
        // fail the file. An entity of the right class with Id 12 under key 10 does fail it, and
        // the first such entry gives the reason.
        if (&entity.GetEntityType() != &type) wrongClass.push_back(key);
        else if (entity.Id != key && misplaced.empty())
            misplaced = "the " + type.FullName + " under key " + std::to_string(key) + " has the Id " +
                        std::to_string(entity.Id);
    });
    for (int64_t key : wrongClass) {
        // Get finds the entity here because ForEach has just visited this key as not gone.
        LogPrinter::Error("damaged save entry: the collection " + type.FullName + " holds a " +
                          collection.childDict.Get(key)->GetEntityType().FullName + " under Id " + std::to_string(key) +
                          "; it is dropped and a new " + type.Name + " takes its place");
        collection.childDict.Erase(key);
    }
    return misplaced;
}
} // namespace

std::string DBComponentSystem::CheckLoaded(DBComponent& self) {
    if (self.childrenDB == nullptr) return {};
    std::unordered_set<std::string> names;
    // The first failure ends the check, but entries already dropped from earlier collections stay
    // dropped.
    for (Entity* child : *self.childrenDB) {
        auto* collection = dynamic_cast<DBCollection*>(child);
        if (collection == nullptr) continue;
        const SaveClass* cls = EntityFormatter::ByName(collection->typeName);
        if (cls == nullptr) return "a collection names \"" + collection->typeName + "\", which is no saved class";
        if (!names.insert(collection->typeName).second) return "two collections of " + collection->typeName;
        if (std::string why = CheckEntries(*collection, *cls->Type); !why.empty()) return why;
    }
    return {};
}

void DBComponentSystem::AddToDict(DBComponent& self, DBCollection& child) {
    // GetCollection needs both entries, so they are written together. A later collection of the
    // same name takes over the name.
    self.typeDict[child.typeName] = child.Id;
    self.childDict[child.Id] = Ref<DBCollection>(child);
}

void DBComponentSystem::DBComponentDeserializeSystem::Deserialize(DBComponent& self) {
    DBComponent::Instance = &self;
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return;
    for (Entity* child : *children)
        if (auto* collection = dynamic_cast<DBCollection*>(child)) AddToDict(self, *collection);
}

void DBComponentSystem::DBComponentDestroySystem::Destroy(DBComponent& self) {
    // Only the database that still holds the reference clears it, so a newer one stays reachable.
    if (DBComponent::Instance == &self) DBComponent::Instance = nullptr;
    self.typeDict.clear();
    self.childDict.clear();
}

} // namespace Quarvel
