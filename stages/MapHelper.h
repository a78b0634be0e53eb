#pragma once
// The maps of the current scene. Stand-in until the map is built: no map is current unless one
// is set, entering a map only makes it current and refreshes the main screen's stage label, and
// the camera does not move.
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"

#include <cstdint>
#include <map>

namespace Platform {
class Node;
}

namespace Quarvel {

class MapView final : public Entity {
    KIV_ENTITY(MapView)

public:
    Platform::Node* templateObjTransform = nullptr; // the loaded map object
};

class Map final : public Entity {
    KIV_ENTITY(Map)

public:
    int32_t configId = 0;
};

class MapComponent final : public Entity {
    KIV_ENTITY(MapComponent)

public:
    std::map<int32_t, Ref<Map>> maps;
    Ref<Map> current;
};

class MapComponentSystem {
public:
    static Map* GetCurrent(const MapComponent& self);
};

class MapHelper {
public:
    // The current map of the scene's map component, or null.
    static Map* GetCurrent(const EntityScene& scene);
    // Makes the map of that id current when the scene holds it; completes at once.
    static KivTask<> EnterMap(Ref<EntityScene> scene, int32_t mapId);
};

class CameraHelper {
public:
    // Stand-in: the camera rig comes with the map.
    static void SetCameraViewPosSmooth(float x, float y, float z);
};

} // namespace Quarvel
