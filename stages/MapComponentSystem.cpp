/*
 * Builds one child map per row of the map table when the component awakes, then answers lookups by
 * id. The current map is kept only as an id and resolved on demand, so it can be null.
 */
#include "stages/MapComponent.h"

#include "blocks/items/ItemHelper.h"
#include "core/EntityScene.h"
#include "tables/Tables.h"

namespace Quarvel {

void MapComponentSystem::MapComponentAwakeSystem::Awake(MapComponent& self) {
    const auto& rows = ItemHelper::LoadedTables().TbMap.DataList();
    for (const DocMap& row : rows) {
        if (self.childDict.contains(row.Id)) continue;
        self.childDict.TryAdd(row.Id, Ref<Map>(*self.AddChild<Map>(row.Id)));
    }
    self.currentId = rows.empty() ? 0 : rows.front().Id;
}

Map* MapComponentSystem::Get(const MapComponent& self, int32_t id) {
    const Ref<Map>* map = self.childDict.Find(id);
    // An unknown id, an empty reference and a disposed map all give null.
    return map == nullptr || !*map || (*map)->IsDisposed() ? nullptr : map->get();
}

Map* MapComponentSystem::GetCurrent(const MapComponent& self) { return Get(self, self.currentId); }

MapComponent* MapComponentSystem::Of(const EntityScene& scene) { return scene.GetComponent<MapComponent>(); }

} // namespace Quarvel
