/*
 * Turns a map's entry and hiding into awaited events; whatever is shown or removed is the work of
 * their handlers.
 */
#include "stages/Map.h"

#include "blocks/items/ItemHelper.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "stages/MapComponent.h"
#include "stages/MapEvents.h"
#include "tables/Tables.h"

namespace Quarvel {

const DocMap& Map::DocData() const { return ItemHelper::LoadedTables().TbMap.Get(configId); }

KivTask<> MapSystem::Enter(Ref<Map> self) {
    // Set before the event goes out, so a handler asking for the current map gets this one. Hide
    // leaves the id alone, so a hidden map stays current until another is entered.
    if (auto* parent = self->GetParent<MapComponent>()) parent->currentId = self->configId;
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "MapSystem.Enter"));
    KivTask<> entered = EntityEventSystem::Require().PublishAsync(*scene, EnterMapEvent{self});
    co_await std::move(entered);
}

KivTask<> MapSystem::Hide(Ref<Map> self) {
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "MapSystem.Hide"));
    KivTask<> hidden = EntityEventSystem::Require().PublishAsync(*scene, HideMapEvent{self});
    co_await std::move(hidden);
}

} // namespace Quarvel
