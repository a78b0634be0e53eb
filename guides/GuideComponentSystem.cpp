#include "guides/GuideComponent.h"

namespace Quarvel {

// Stand-ins: the dialog guide comes later.
void GuideComponentSystem::Action(GuideComponent&) {}
void GuideComponentSystem::Check(GuideComponent&) {}
void GuideComponentSystem::Start(GuideComponent&, int32_t) {}

} // namespace Quarvel
