#pragma once
#include "core/DBComponent.h"
#include "core/Entity.h"
#include "core/EntityScene.h"

#include <stdexcept>

namespace Quarvel {

class DBHelper {
public:
    // Attaches the saved T of `scene` and returns true, or adds a new T (its awake systems run),
    // registers it for saving and returns false. Callers run first-time set-up on false.
    template <class T>
    static bool QueryOrCreate(EntityScene& scene) {
        DBComponent* db = DBComponent::Instance;
        if (db == nullptr) throw std::logic_error("no save database for " + T::StaticType().FullName);
        DBCollection* collection = DBComponentSystem::GetCollection<T>(*db);
        if (T* saved = collection == nullptr ? nullptr : DBCollectionSystem::TryGet<T>(*collection, scene.Id)) {
            scene.AddComponent(*saved);
            collection->childDict.MarkLive(scene.Id);
            return true;
        }
        T* created = scene.AddComponent<T>();
        DBComponentSystem::Save(*db, created);
        return false;
    }
};

} // namespace Quarvel
