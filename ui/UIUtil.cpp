/*
 * Chooses the cameras and maps points between world, screen and UI rectangles. The lookups accept
 * a missing root, scene or camera component and fall back to the cameras of Global, or to null
 * without it. The mapping functions differ mainly in where their cameras come from: the caller,
 * the root scene or an entity's scene.
 */
#include "ui/UIUtil.h"

#include "core/EntitySceneHelper.h"
#include "core/Global.h"
#include "core/Root.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "stages/view/CameraViewComponent.h"

namespace Quarvel {

namespace {

const CameraViewComponent* CamerasOf(const EntityScene* scene) { return scene == nullptr ? nullptr : scene->GetComponent<CameraViewComponent>(); }

const CameraViewComponent* RootCameras() {
    Root* root = Root::Instance();
    return CamerasOf(root == nullptr ? nullptr : root->EntityScene());
}

// The fallback is decided for each camera separately, so a component holding only a main camera
// still leaves the UI camera to Global.
Platform::Camera* MainOf(const CameraViewComponent* cameras) {
    if (cameras != nullptr && cameras->mainCamera != nullptr) return cameras->mainCamera;
    Global* global = Global::Instance();
    return global == nullptr ? nullptr : global->mainCam;
}

Platform::Camera* UIOf(const CameraViewComponent* cameras) {
    if (cameras != nullptr && cameras->uiCamera != nullptr) return cameras->uiCamera;
    Global* global = Global::Instance();
    return global == nullptr ? nullptr : global->uiCam;
}

} // namespace

Platform::Camera* UIUtil::MainCamera() { return MainOf(RootCameras()); }

Platform::Camera* UIUtil::UICamera() { return UIOf(RootCameras()); }

Platform::Vec3 UIUtil::PositionMapToUICoords(const Platform::Node& rect, Platform::Vec3 world, const Platform::Camera* camera,
                                             const Platform::Camera* uiCamera) {
    Platform::Vec2 screen = Platform::RectUtility::WorldToScreenPoint(camera, world);
    // The success result of the next call is not used; the point starts at zero so that it has a
    // defined value whatever happens.
    Platform::Vec3 point{};
    Platform::RectUtility::ScreenPointToWorldPointInRectangle(rect, screen, uiCamera, point);
    return point;
}

Platform::Vec3 UIUtil::ObjectPositionMapToUICoordsFromEntity(const Platform::Node& rect, Platform::Vec3 world) {
    return PositionMapToUICoords(rect, world, MainCamera(), UICamera());
}

Platform::Vec3 UIUtil::PositionAtZeroMapToUICoordsFromEntity(const Entity& entity, const Platform::Node& rect) {
    // These cameras may differ from those of MainCamera and UICamera, which look at the root
    // scene.
    const CameraViewComponent* cameras = CamerasOf(EntitySceneHelper::DomainScene(entity));
    return PositionMapToUICoords(rect, {0, 0, 0}, MainOf(cameras), UIOf(cameras));
}

Platform::Vec2 UIUtil::ScreenPointToLocalPointInRectangle(Platform::Vec2 screen) {
    Platform::Vec2 local{};
    Global* global = Global::Instance();
    // Without a Normal layer root there is nothing to measure against, and the answer is (0, 0),
    // which can also be a real point.
    if (global == nullptr || global->uiNormalRoot == nullptr) return local;
    Platform::RectUtility::ScreenPointToLocalPointInRectangle(*global->uiNormalRoot, screen, UICamera(), local);
    return local;
}

} // namespace Quarvel
