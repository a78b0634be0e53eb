/*
 * Picks up the swing component on opening and turns the needle on request, doing nothing to the
 * needle when its view or image is missing.
 */
#include "world/view/ESSpeedTable.h"

namespace Quarvel {

KivTask<> ESSpeedTableSystem::ShowWindowAsync(ESSpeedTable& self, Entity*) {
    ESSpeedTableViewComponent* view = View(self);
    Platform::Node* root = view == nullptr ? nullptr : view->uiTransform.Get();
    // Assigned without a root too, which clears a handle left from an earlier opening.
    self.tinySpinBehaviour = root == nullptr ? nullptr : root->GetComponent<PointerSwing>();
    co_return;
}

void ESSpeedTableSystem::RotatePoint(ESSpeedTable& self, float value) {
    ESSpeedTableViewComponent* view = View(self);
    Platform::Image* point = view == nullptr ? nullptr : view->E_PointImage();
    if (point == nullptr) return;
    Platform::Vec3 euler = point->GetNode().LocalEulerAngles();
    euler.z = value;
    point->GetNode().SetLocalEulerAngles(euler);
}

} // namespace Quarvel
