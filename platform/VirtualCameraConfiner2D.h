#pragma once
// Keeps a virtual camera's view inside a 2D box of the x-y plane. With an orthographic camera the
// whole view (orthographicSize high, times the aspect wide, either side of the centre) stays
// inside the box; on an axis where the view is larger than the box it is centred on the box. A
// perspective camera keeps its position inside the box. Without an enabled shape nothing changes.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace Platform {

class BoxCollider2D;
class Camera;

class VirtualCameraConfiner2D final : public Behaviour {
    PLATFORM_COMPONENT(VirtualCameraConfiner2D, Behaviour)
public:
    Handle<BoxCollider2D> boundingShape2D;

    // The position a camera there takes; z is left alone.
    Vec3 Confine(Vec3 position, const Camera& camera) const;
};

} // namespace Platform
