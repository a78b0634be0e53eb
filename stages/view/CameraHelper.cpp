/*
 * Places, steers and reads the main camera rig, finding its mover and zoom through the root scene
 * on each call. When a part is absent, the setters skip it and GetPos gives a default vector. The
 * smooth setters change only targets, which the rig's own Update calls then approach.
 */
#include "stages/view/CameraHelper.h"

#include "core/Root.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "stages/view/CameraControl.h"
#include "stages/view/CameraMove.h"
#include "stages/view/CameraViewComponent.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

Platform::Vec3 V(const Vector3& v) { return {v.x, v.y, v.z}; }

CameraMove* Mover() {
    CameraViewComponent* cameras = CameraHelper::Cameras();
    return cameras == nullptr ? nullptr : cameras->mainCameraRootCameraMove;
}

CameraControl* Zoom() {
    CameraViewComponent* cameras = CameraHelper::Cameras();
    return cameras == nullptr ? nullptr : cameras->mainCameraRootControl;
}

} // namespace

CameraViewComponent* CameraHelper::Cameras() {
    Root* root = Root::Instance();
    EntityScene* scene = root == nullptr ? nullptr : root->EntityScene();
    return scene == nullptr ? nullptr : scene->GetComponent<CameraViewComponent>();
}

void CameraHelper::SetCameraViewImmediate(const DocMap& row) {
    Platform::Vec3 position = V(row.CameraFirstPos);
    // An entry position of practically zero counts as unset, and the map's CameraPos takes its
    // place.
    if (position.SqrMagnitude() < Platform::Vec2::kVectorEqualSqr) position = V(row.CameraPos);
    CameraMove* mover = Mover();
    if (mover != nullptr) {
        mover->SetPositionImmediate(position);
        mover->SetRotationImmediate(V(row.CameraRotation));
    }
    if (CameraControl* zoom = Zoom()) {
        // The field of view jumps at once, while the orthographic size gets only a target and
        // steps there. Both take ViewSize because the zoom mode decides which of them is used.
        if (Platform::Camera* camera = zoom->cam.Get()) camera->fieldOfView = row.ViewSize;
        zoom->targetFov = row.ViewSize;
        zoom->TargetOrthoSize = row.ViewSize;
        zoom->canMove = row.CanTouchMove;
    }
    if (mover == nullptr) return;
    mover->CanTouchMove = row.CanTouchMove;
    // The range lies around CameraPos even when the rig enters at CameraFirstPos: CameraPos.x of 5
    // with offsets -10 and 10 allows -5 to 15. It is applied on a drag, not here.
    if (CameraMoveData* data = mover->InstanceData()) data->SetRange(V(row.CameraPos), V(row.OffsetMinRange), V(row.OffsetMaxRange));
}

void CameraHelper::SetCameraViewPosSmooth(float x, float y, float z) {
    if (CameraMove* mover = Mover()) mover->SetTargetPos(Platform::Vec3{x, y, z});
}

void CameraHelper::SetCameraViewFovSmooth(float viewSize) {
    if (CameraControl* zoom = Zoom()) zoom->targetFov = viewSize;
}

void CameraHelper::CanMove(bool flag) {
    if (CameraMove* mover = Mover()) mover->CanMove = flag;
}

void CameraHelper::SetBox(Platform::BoxCollider2D* shape) {
    if (CameraMove* mover = Mover()) mover->SetCameraBox(shape);
}

Platform::Vec3 CameraHelper::GetPos() {
    CameraMove* mover = Mover();
    return mover == nullptr || mover->_trans == nullptr ? Platform::Vec3{} : mover->_trans->Position();
}

} // namespace Quarvel
