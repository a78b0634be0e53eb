#include "stages/MapHelper.h"

#include "world/window/UIMain.h"

namespace Quarvel {

Map* MapComponentSystem::GetCurrent(const MapComponent& self) {
    return self.current && !self.current->IsDisposed() ? self.current.get() : nullptr;
}

Map* MapHelper::GetCurrent(const EntityScene& scene) {
    const auto* maps = scene.GetComponent<MapComponent>();
    return maps == nullptr ? nullptr : MapComponentSystem::GetCurrent(*maps);
}

KivTask<> MapHelper::EnterMap(Ref<EntityScene> scene, int32_t mapId) {
    if (auto* maps = scene->GetComponent<MapComponent>()) {
        auto it = maps->maps.find(mapId);
        if (it != maps->maps.end()) maps->current = it->second;
    }
    // The entered map's handlers: the main screen's stage label.
    if (UIMain* main = UIMainSystem::Find(*scene)) UIMainSystem::RefreshMap(*main);
    co_return;
}

void CameraHelper::SetCameraViewPosSmooth(float, float, float) {}

} // namespace Quarvel
