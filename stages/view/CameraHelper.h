#pragma once
// Placement of the main camera rig, always through the root scene's camera view component.
#include "platform/Math.h"

namespace Platform {
class BoxCollider2D;
}

namespace Quarvel {

struct DocMap;
class CameraViewComponent;

class CameraHelper {
public:
    // The root scene's camera view component, or null.
    static CameraViewComponent* Cameras();
    // Puts the rig at the map's entry pose, its zoom at the map's view size, touch as the map
    // allows and the drag box from the map's range.
    static void SetCameraViewImmediate(const DocMap& row);
    static void SetCameraViewPosSmooth(float x, float y, float z);
    static void SetCameraViewFovSmooth(float viewSize);
    static void CanMove(bool flag);
    static void SetBox(Platform::BoxCollider2D* shape);
    static Platform::Vec3 GetPos();
};

} // namespace Quarvel
