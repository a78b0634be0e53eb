#include "guides/GuideComponent.h"

namespace Quarvel {

// Stand-ins: the guides, the rating prompt and the turntable come later.
void GuideComponentSystem::Action(GuideComponent&) {}
void GuideComponentSystem::Check(GuideComponent&) {}
void GuideComponentSystem::Start(GuideComponent&, int32_t) {}

bool RateComponentSystem::Activate(RateComponent&, int32_t) { return false; }

void TurntableComponentSystem::Activate(TurntableComponent&, int32_t) {}

} // namespace Quarvel
