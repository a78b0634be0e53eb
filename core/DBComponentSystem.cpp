#include "core/DBComponent.h"

#include "core/LogPrinter.h"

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
        AddToDict(self, *collection);
    }
    DBCollectionSystem::TryAdd(*collection, *entity);
}

void DBComponentSystem::Save(DBComponent& self, const std::vector<Entity*>* entities) {
    if (entities == nullptr) {
        LogPrinter::Error("save entity is null");
        return;
    }
    for (Entity* entity : *entities)
        if (entity != nullptr) Save(self, entity);
}

void DBComponentSystem::AddToDict(DBComponent& self, DBCollection& child) {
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
    if (DBComponent::Instance == &self) DBComponent::Instance = nullptr;
    self.typeDict.clear();
    self.childDict.clear();
}

} // namespace Quarvel
