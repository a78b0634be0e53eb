/*
 * Finds a template's camera and model point by child name and keeps handles to them. Load has to
 * come first: the enable and disable calls do nothing while the camera handle is empty.
 */
#include "ui/widget/WidgetShow3DViewComponent.h"

namespace Quarvel {

void WidgetShow3DViewComponentSystem::Load(WidgetShow3DViewComponent& self, Platform::Node* templateObject) {
    self.templateObject = templateObject;
    self.templateTransform = templateObject;
    if (templateObject == nullptr) return;
    Platform::Node* cameraNode = templateObject->Find("Camera");
    // A template without a "Camera" child is accepted and leaves the handle empty.
    self.camera = cameraNode == nullptr ? nullptr : cameraNode->GetComponent<Platform::Camera>();
    self.modelPoint = templateObject->Find("3DObjPoint");
}

void WidgetShow3DViewComponentSystem::EnableCamera(WidgetShow3DViewComponent& self) {
    if (self.camera) self.camera->SetEnabled(true);
}

void WidgetShow3DViewComponentSystem::DisableCamera(WidgetShow3DViewComponent& self) {
    if (self.camera) self.camera->SetEnabled(false);
}

} // namespace Quarvel
