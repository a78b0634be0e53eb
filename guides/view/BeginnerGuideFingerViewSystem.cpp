#include "guides/view/BeginnerGuideFingerView.h"

namespace Quarvel {

KivTask<> BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView> self, Platform::Node*, Platform::Node* follow) {
    self->follow = follow;
    co_return;
}

void BeginnerGuideFingerViewSystem::SetPos(BeginnerGuideFingerView&, Platform::Node*) {}

void BeginnerGuideFingerViewSystem::SetFollow(BeginnerGuideFingerView& self, Platform::Node* target) {
    self.follow = target;
}

void BeginnerGuideFingerViewSystem::PlayAnim(BeginnerGuideFingerView&) {}

} // namespace Quarvel
