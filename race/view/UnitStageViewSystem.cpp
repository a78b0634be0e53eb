#include "race/view/UnitRaceView.h"
#include "ui/media/SkeletonViewComponent.h"

namespace Quarvel {

void UnitStageViewSystem::SetActive(UnitStageView& self, bool flag) {
    if (self.templateTransform != nullptr && self.templateTransform->ActiveSelf() != flag) self.templateTransform->SetActive(flag);
}

void UnitStageViewSystem::SetPosition(UnitStageView& self, Platform::Vec3 position) {
    if (self.templateTransform != nullptr) self.templateTransform->SetPosition(position);
}

void UnitStageViewSystem::SetRotation(UnitStageView& self, Platform::Vec3 eulerDegrees) {
    if (self.templateTransform != nullptr) self.templateTransform->SetEulerAngles(eulerDegrees);
}

float UnitStageViewSystem::PlayAnim(UnitStageView& self, const std::string& name, float timeScale, bool loop) {
    auto* skeleton = self.GetComponent<SkeletonViewComponent>();
    if (skeleton == nullptr) return 0;
    return SkeletonViewComponentSystem::PlayAnim(*skeleton, name, timeScale, loop);
}

} // namespace Quarvel
