/*
 * Fills the camera component from the global entry object on waking, and switches between the main
 * camera and the race cameras. Without an entry object the pointers stay null, and the switches
 * skip what is absent. SetMainCameraActive switches the race root as a whole, SetRaceCameraActive
 * the children below it.
 */
#include "stages/view/CameraViewComponent.h"

#include "core/Global.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "stages/view/CameraControl.h"
#include "stages/view/CameraMove.h"

namespace Quarvel {

namespace {

void SetShown(Platform::Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

} // namespace

CameraMoveData* CameraViewComponent::CameraCameraInstanceMoveData() const {
    return mainCameraRootCameraMove == nullptr ? nullptr : mainCameraRootCameraMove->InstanceData();
}

void CameraViewComponentSystem::CameraViewComponentAwakeSystem::Awake(CameraViewComponent& self) {
    Global* global = Global::Instance();
    if (global == nullptr) return;
    self.mainCamera = global->mainCam;
    self.mainCameraRootCameraMove = Platform::ComponentCast<CameraMove>(global->cameraMove);
    self.mainCameraRootControl = Platform::ComponentCast<CameraControl>(global->cameraControl);
    self.uiCamera = global->uiCam;
    self.raceCameraRoot = global->raceCamRoot;
    // Only a map that allows it lets touch move the rig.
    if (self.mainCameraRootCameraMove != nullptr) self.mainCameraRootCameraMove->CanTouchMove = false;
}

void CameraViewComponentSystem::SetRaceCameraActive(CameraViewComponent& self, int32_t index) {
    if (self.raceCameraRoot == nullptr) return;
    // The comparison below is made in signed 64 bits, so a negative index matches no child: -1
    // turns every race camera off, as does an index past the last child.
    for (size_t i = 0; i < self.raceCameraRoot->ChildCount(); ++i)
        SetShown(self.raceCameraRoot->Child(i), static_cast<int64_t>(i) == index);
}

void CameraViewComponentSystem::SetMainCameraActive(CameraViewComponent& self, bool mainOn) {
    SetShown(self.mainCamera == nullptr ? nullptr : self.mainCamera->NodePtr(), mainOn);
    // The race root gets the opposite state, so one call swaps the two views.
    SetShown(self.raceCameraRoot, !mainOn);
}

} // namespace Quarvel
