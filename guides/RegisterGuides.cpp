#include "guides/RegisterGuides.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/BeginnerGuideFingerView.h"
#include "guides/GuideComponent.h"
#include "guides/QuestComponent.h"

namespace Quarvel {

void RegisterGuides(TypeRegistry& r) {
    r.Entity<QuestComponent>();
    r.Entity<BeginnerGuideComponent>();
    r.Entity<GuideComponent>();
    r.Entity<RateComponent>();
    r.Entity<TurntableComponent>();
    r.Entity<BeginnerGuideFingerView>();
    RegisterSaveClasses<QuestComponent, BeginnerGuideComponent>();
}

} // namespace Quarvel
