/*
 * Moves units between the scene and the save database, where a unit and its cached components are
 * separate records under one Id. UpdateComponents gathers the live objects and saves them in one
 * call. GetUnit queries the unit, gives it to the scene's UnitComponent and only then attaches the
 * cached components, marking the records live as it goes. Both walk the class list of
 * UnitCacheComponent, so the database and the cache must exist first. CheckSavedPlayer only
 * inspects a loaded database.
 */
#include "cars/UnitCacheHelper.h"

#include "cars/UnitCacheComponent.h"
#include "cars/UnitComponent.h"
#include "core/DBComponent.h"
#include "core/EntityEventSystem.h"
#include "core/LogPrinter.h"
#include "core/PlayerComponent.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Quarvel {

namespace {

// The caller's name goes into the error text, so the message shows which operation lacked the
// database.
DBComponent& Database(const char* caller) {
    if (DBComponent::Instance == nullptr) throw std::logic_error(std::string(caller) + ": no save database");
    return *DBComponent::Instance;
}

const UnitCacheComponent& Cache(const char* caller) {
    if (UnitCacheComponent::Instance == nullptr) throw std::logic_error(std::string(caller) + ": no unit cache");
    return *UnitCacheComponent::Instance;
}

const EntityType* CachedType(const std::string& fullName) {
    return EntityEventSystem::Require().GetType(fullName).EntityClass;
}

// Notes the entry as attached now, as the database does for what it hands out.
void MarkLive(DBComponent& db, const std::string& collection, int64_t id) {
    // A collection that is not found is passed over without an error.
    if (DBCollection* found = DBComponentSystem::GetCollection(db, collection)) found->childDict.MarkLive(id);
}

} // namespace

void UnitCacheHelper::UpdateComponents(Unit& unit) {
    DBComponent& db = Database("UnitCacheHelper::UpdateComponents");
    const UnitCacheComponent& cache = Cache("UnitCacheHelper::UpdateComponents");
    std::vector<Entity*> entities{&unit};
    for (const std::string& name : cache.unitCacheKeyList) {
        const EntityType* type = CachedType(name);
        // A class the unit has no component of is skipped, so the batch holds the unit and only
        // the cached components it carries.
        if (Entity* component = type == nullptr ? nullptr : unit.GetComponent(*type)) entities.push_back(component);
    }
    DBComponentSystem::Save(db, &entities);
}

void UnitCacheHelper::UpdateComponent(EntityScene& scene, Unit& unit, const EntityType& type) {
    (void)scene;
    DBComponentSystem::Save(Database("UnitCacheHelper::UpdateComponent"), unit.GetComponent(type));
}

Unit* UnitCacheHelper::GetUnit(EntityScene& scene, int64_t unitId) {
    DBComponent& db = Database("UnitCacheHelper::GetUnit");
    const UnitCacheComponent& cache = Cache("UnitCacheHelper::GetUnit");
    Unit* unit = DBComponentSystem::Query<Unit>(db, unitId);
    if (unit == nullptr) return nullptr;
    UnitComponent& units = UnitComponentSystem::Require(scene, "UnitCacheHelper::GetUnit");
    Ref<Unit> keep(*unit);
    UnitComponentSystem::Add(units, *unit);
    MarkLive(db, Unit::StaticType().FullName, unitId);

    // Only after the unit and its saved members have run their deserialize steps.
    std::vector<Entity*> found;
    for (const std::string& name : cache.unitCacheKeyList)
        if (Entity* component = DBComponentSystem::Query(db, unitId, name)) found.push_back(component);
    for (Entity* component : found) {
        // A record that also holds the cached component (an older save): the cached one wins.
        if (Entity* inRecord = unit->GetComponent(component->GetEntityType()); inRecord != nullptr && inRecord != component) {
            LogPrinter::Warning("unit " + std::to_string(unitId) + " holds its " + component->GetEntityType().FullName +
                                " in its record as well; the cached one is kept");
            // Must go before the cached one is added, because adding a second component of the
            // same class throws.
            inRecord->Dispose();
        }
        // The queried object may already sit on the unit, and adding it again would throw as well.
        if (unit->GetComponent(component->GetEntityType()) == component) continue;
        unit->AddComponent(*component);
        MarkLive(db, component->GetEntityType().FullName, unitId);
    }
    return unit;
}

std::string UnitCacheHelper::CheckSavedPlayer(const DBComponent& database) {
    const DBCollection* players = DBComponentSystem::FindLoadedCollection(database, PlayerComponent::StaticType().FullName);
    const DBCollection* units = DBComponentSystem::FindLoadedCollection(database, Unit::StaticType().FullName);
    std::string why;
    bool named = false;
    if (players != nullptr)
        players->childDict.ForEach([&](int64_t, const Entity& entry) {
            const auto* player = dynamic_cast<const PlayerComponent*>(&entry);
            // An id of 0 names no unit. Once a reason is found the remaining players are skipped,
            // so the text tells of the first failure met.
            if (player == nullptr || player->myId == 0 || !why.empty()) return;
            named = true;
            if (units == nullptr || dynamic_cast<Unit*>(units->childDict.Get(player->myId)) == nullptr)
                why = "the player unit " + std::to_string(player->myId) + " is not saved";
        });
    // Two saved units and a player whose myId is 0 give this reason; a database with neither
    // players nor units gives the empty text.
    if (why.empty() && !named && units != nullptr && units->childDict.Count() > 0)
        why = "units are saved, and no player component names one";
    return why;
}

} // namespace Quarvel
