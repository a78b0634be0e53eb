/*
 * Changes the shown map as a coroutine. The component and the target are looked up first, so a bad
 * id throws while the old map is still shown; then the camera box is cleared and the old map's
 * hiding is awaited before the new entry starts.
 */
#include "stages/MapHelper.h"

#include "stages/view/CameraHelper.h"
#include "tables/Tables.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

Map* MapHelper::GetCurrent(const EntityScene& scene) {
    const MapComponent* maps = MapComponentSystem::Of(scene);
    return maps == nullptr ? nullptr : MapComponentSystem::GetCurrent(*maps);
}

KivTask<> MapHelper::EnterMap(Ref<EntityScene> scene, int32_t mapId) {
    MapComponent* maps = MapComponentSystem::Of(*scene);
    if (maps == nullptr) throw std::logic_error("MapHelper.EnterMap: the scene has no map component (map " + std::to_string(mapId) + ")");
    Map* found = MapComponentSystem::Get(*maps, mapId);
    if (found == nullptr) throw std::invalid_argument("MapHelper.EnterMap: no map with id " + std::to_string(mapId));
    Ref<Map> next(*found);
    CameraHelper::SetBox(nullptr);
    // Entering the map that is already current hides it and enters it again.
    if (Map* current = MapComponentSystem::GetCurrent(*maps)) {
        KivTask<> hidden = MapSystem::Hide(Ref<Map>(*current));
        co_await std::move(hidden);
    }
    KivTask<> entered = MapSystem::Enter(next);
    co_await std::move(entered);
    // The bus logs a handler's failure and goes on; the entry still fails when its map has no
    // object to show.
    const auto* view = next->IsDisposed() ? nullptr : next->GetComponent<MapView>();
    // Only a view without its object counts as a failure; a map disposed during the entry, or one
    // without a MapView, ends quietly.
    if (view != nullptr && !view->templateObjTransform)
        throw std::runtime_error("MapHelper.EnterMap: map " + std::to_string(mapId) + " ('" + next->DocData().Path + "') could not be made");
}

} // namespace Quarvel
