#include "guides/RegisterGuides.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "guides/view/ESTigerMachineItem.h"
#include "guides/view/ESTinySpin.h"
#include "guides/view/ESTinySpinItem.h"
#include "guides/view/ESQuestBar.h"
#include "guides/view/ESSlewingBtn.h"
#include "guides/GuideComponent.h"
#include "guides/QuestComponent.h"
#include "ui/window/UIViewAttribute.h"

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
    RegisterWidgetView<ESTigerMachineItem, ESTigerMachineItemViewComponent>(r);
    RegisterWidgetView<ESTinySpin, ESTinySpinViewComponent>(r);
    r.System<ESTinySpinSystem::ESTinySpinUpdateSystem>();
    RegisterWidgetView<ESTinySpinItem, ESTinySpinItemViewComponent>(r);
    RegisterSaveClasses<QuestComponent, BeginnerGuideComponent>();
}

} // namespace Quarvel
