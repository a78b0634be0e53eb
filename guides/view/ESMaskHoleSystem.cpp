/*
 * Keeps a hole of the guide mask over its target. SetTarget only stores the target and its kind;
 * Follow reads both on its next run and moves the widget's root there.
 */
#include "guides/view/ESMaskHole.h"

#include "platform/Node.h"
#include "ui/UIUtil.h"

namespace Quarvel {

namespace {

Platform::Node* Root(ESMaskHole& self) {
    ESMaskHoleViewComponent* view = ESMaskHoleSystem::View(self);
    return view != nullptr ? view->uiTransform.Get() : nullptr;
}

} // namespace

void ESMaskHoleSystem::ShowWindow(ESMaskHole& self) {
    Platform::Node* root = Root(self);
    self.hole = root != nullptr ? root->GetComponentInChildren<Platform::MaskHole>() : nullptr;
}

void ESMaskHoleSystem::SetActive(ESMaskHole& self, bool active) {
    if (Platform::Node* root = Root(self)) root->SetActive(active);
}

void ESMaskHoleSystem::SetTarget(ESMaskHole& self, Platform::Node* target, bool isUI) {
    self.trans = target;
    self.isUI = isUI;
}

void ESMaskHoleSystem::Follow(ESMaskHole& self) {
    Platform::Node* target = self.trans.Get();
    // With no live target the root is not looked up at all, and the hole keeps its last position.
    Platform::Node* root = target != nullptr ? Root(self) : nullptr;
    if (root == nullptr) return;
    root->SetPosition(self.isUI ? target->Position() : UIUtil::ObjectPositionMapToUICoordsFromEntity(*target, target->Position()));
}

} // namespace Quarvel
