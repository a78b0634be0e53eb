#pragma once
// A template that shows a 3D model through its own camera; nothing creates one yet.
#include "core/Entity.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class WidgetShow3DViewComponent final : public Entity {
    KIV_ENTITY(WidgetShow3DViewComponent)

public:
    Platform::Handle<Platform::Node> templateObject;
    Platform::Handle<Platform::Node> templateTransform;
    Platform::Handle<Platform::Camera> camera;
    Platform::Handle<Platform::Node> modelPoint;
};

class WidgetShow3DViewComponentSystem {
public:
    // The camera on the child "Camera" and the model point "3DObjPoint".
    static void Load(WidgetShow3DViewComponent& self, Platform::Node* templateObject);
    static void EnableCamera(WidgetShow3DViewComponent& self);
    static void DisableCamera(WidgetShow3DViewComponent& self);
};

} // namespace Quarvel
