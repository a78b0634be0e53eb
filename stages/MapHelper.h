#pragma once
// The one way to change the shown map: hide the current one, enter the new one.
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "stages/Map.h"
#include "stages/MapComponent.h"
#include "stages/view/CameraHelper.h"
#include "stages/view/MapView.h"

#include <cstdint>

namespace Quarvel {

class MapHelper {
public:
    // The current map of the scene's map component, or null without one.
    static Map* GetCurrent(const EntityScene& scene);
    // Clears the camera box, hides the current map and enters the map of that id; the entered
    // map's object is in its MapView when the task ends. An id without a map fails the task,
    // naming it, before anything is hidden; a map whose asset cannot be made fails it too.
    static KivTask<> EnterMap(Ref<EntityScene> scene, int32_t mapId);
};

} // namespace Quarvel
