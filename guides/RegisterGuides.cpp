#include "guides/RegisterGuides.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/BeginnerGuideFingerView.h"
#include "guides/ESQuestBar.h"
#include "guides/ESSlewingBtn.h"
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
    r.Entity<ESSlewingBtn>();
    r.System<ESSlewingBtnSystem::ESSlewingBtnAwakeSystem>();
    r.Entity<ESQuestBar>();
    r.System<ESQuestBarSystem::ESQuestBarAwakeSystem>();
    RegisterSaveClasses<QuestComponent, BeginnerGuideComponent>();
}

} // namespace Quarvel
