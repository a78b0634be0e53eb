/*
 * Hands the type registry what the guides, the quests, the rating prompt and the prize wheel are
 * made of: entity classes, the lifecycle systems that act on them, event handlers, windows and
 * widgets. The features follow one another, with the finger and arrow views and the remaining
 * widgets near the end. The save classes close the function, after the entities they name have
 * been registered.
 */
#include "guides/RegisterGuides.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "guides/BG1001.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/BeginnerGuideComponentDispatcher.h"
#include "guides/view/BeginnerGuideArrowLineView.h"
#include "guides/view/BeginnerGuideArrowView.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "guides/view/ESTigerMachineItem.h"
#include "guides/view/ESTinySpin.h"
#include "guides/view/ESTinySpinItem.h"
#include "guides/view/ESQuestBar.h"
#include "guides/view/QuestBarHandlers.h"
#include "guides/view/ESLuckyChooseItem.h"
#include "guides/view/ESSlewingBtn.h"
#include "guides/view/ESTurnTableItem.h"
#include "guides/BeginnerGuideTriggers.h"
#include "guides/DynamicShowWindowEventNotifyShow.h"
#include "guides/GuideComponent.h"
#include "guides/GuideComponentEvents.h"
#include "guides/LuckyTurntable.h"
#include "guides/view/ESMaskHole.h"
#include "guides/window/BeginnerGuideStepShowEventUIBeginGuideRefresh.h"
#include "guides/window/UIBeginGuideMask.h"
#include "guides/window/UIBeginnerGuideStageFinish.h"
#include "guides/window/UILuckyTurntable.h"
#include "guides/view/GuideComponentView.h"
#include "guides/window/UIGuild.h"
#include "guides/window/UIRate.h"
#include "ui/window/AUIEventAttribute.h"
#include "guides/QuestComponent.h"
#include "guides/QuestProgressHandlers.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

// The same registry is passed on to the helper functions, so their additions land beside the ones
// made here. A new entity needs its Entity line, a System line for each lifecycle step it reacts
// to, and a place in the list at the end if it is to be saved.
void RegisterGuides(TypeRegistry& r) {
    r.Entity<QuestComponent>();
    r.System<QuestComponentSystem::QuestComponentAwakeSystem>();
    r.System<QuestComponentSystem::QuestComponentDeserializeSystem>();
    r.System<QuestComponentSystem::QuestComponentDestroySystem>();
    r.Entity<Quest>();
    r.System<QuestSystem::QuestAwakeSystem>();
    RegisterQuestProgressHandlers(r);
    // The beginner guide: its model, the handler registry and the game's one guide script.
    r.Entity<BeginnerGuideComponent>();
    r.System<BeginnerGuideComponentSystem::BeginnerGuideComponentAwakeSystem>();
    r.System<BeginnerGuideComponentSystem::BeginnerGuideComponentDeserializeSystem>();
    r.System<BeginnerGuideComponentSystem::BeginnerGuideComponentDestroySystem>();
    r.Entity<BeginnerGuide>();
    r.System<BeginnerGuideSystem::BeginnerGuideAwakeSystem>();
    r.System<BeginnerGuideSystem::BeginnerGuideDeserializeSystem>();
    r.System<BeginnerGuideSystem::BeginnerGuideDestroySystem>();
    r.Entity<BeginnerGuideStep>();
    r.System<BeginnerGuideStepSystem::BeginnerGuideStepAwakeSystem>();
    r.System<BeginnerGuideStepSystem::BeginnerGuideStepDeserializeSystem>();
    r.Entity<BeginnerGuideComponentDispatcher>();
    r.System<BeginnerGuideComponentDispatcherSystem::BeginnerGuideComponentDispatcherAwakeSystem>();
    r.System<BeginnerGuideComponentDispatcherSystem::BeginnerGuideComponentDispatcherDestroySystem>();
    // The string repeats the class name, here for the script and below for its nine steps, so
    // renaming or adding a step means changing both spellings on its line.
    r.Attribute<BeginnerGuideHandlerAttribute, BG1001>("BG1001");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step1>("BG1001_Step1");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step2>("BG1001_Step2");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step3>("BG1001_Step3");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step4>("BG1001_Step4");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step5>("BG1001_Step5");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step6>("BG1001_Step6");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step7>("BG1001_Step7");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step8>("BG1001_Step8");
    r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step9>("BG1001_Step9");
    RegisterBeginnerGuideTriggers(r);
    r.Event<BeginnerGuideStepShowEventUIBeginGuideRefresh>();
    r.Event<BeginnerGuideStepHideEventUIBeginGuideRefresh>();
    r.Entity<UIBeginGuideMask>();
    // The window name is given twice, once for the view component and once for the event handler,
    // and the two strings have to stay equal. RegisterWindowView receives the view component
    // alone, so the window entity has its own line above.
    RegisterWindowView<UIBeginGuideMaskViewComponent>(r, "UI_BeginGuideMask");
    r.Attribute<AUIEventAttribute, UIBeginGuideMaskEventHandler>(UIBeginGuideMask::StaticType(), "UI_BeginGuideMask");
    // A widget call names both the widget and its view component, and no widget has a separate
    // Entity line here. A widget with lifecycle steps of its own adds System lines after the call,
    // as this one does for its update.
    RegisterWidgetView<ESMaskHole, ESMaskHoleViewComponent>(r);
    r.System<ESMaskHoleSystem::ESMaskHoleUpdateSystem>();
    r.Entity<UIBeginnerGuideStageFinish>();
    RegisterWindowView<UIBeginnerGuideStageFinishViewComponent>(r, "UI_BeginnerGuideStageFinish");
    r.Attribute<AUIEventAttribute, UIBeginnerGuideStageFinishEventHandler>(UIBeginnerGuideStageFinish::StaticType(),
                                                                          "UI_BeginnerGuideStageFinish");
    r.Entity<GuideComponent>();
    r.System<GuideComponentSystem::GuideComponentAwakeSystem>();
    r.System<GuideComponentSystem::GuideComponentDeserializeSystem>();
    RegisterGuideComponentEvents(r);
    r.Entity<UIGuild>();
    RegisterWindowView<UIGuildViewComponent>(r, "UI_Guild");
    r.Attribute<AUIEventAttribute, UIGuildEventHandler>(UIGuild::StaticType(), "UI_Guild");
    RegisterWidgetView<ESGuildItem, ESGuildItemViewComponent>(r);
    RegisterWidgetView<ESTapProgress, ESTapProgressViewComponent>(r);
    r.System<ESTapProgressSystem::ESTapProgressUpdateSystem>();
    r.Event<IdleOnTapEventUIGuildRefresh>();
    r.Entity<GuideComponentView>();
    r.System<GuideComponentViewSystem::GuideComponentViewUpdateSystem>();
    r.Event<GuideExecuteEventRefreshView>();
    r.Entity<RateComponent>();
    // Awake builds the rating gate, Deserialize restores the listener of an unanswered prompt
    // after a load, and Destroy clears the reference to the gate.
    r.System<RateComponentSystem::RateComponentAwakeSystem>();
    r.System<RateComponentSystem::RateComponentDeserializeSystem>();
    r.System<RateComponentSystem::RateComponentDestroySystem>();
    // Ties the gate id to the owner whose Check receives the swept value; the turntable's gate is
    // tied the same way below.
    r.Attribute<FeatureGateOwnerAttribute, RateFeatureGate>(FeatureGate::Rate);
    r.Entity<UIRate>();
    RegisterWindowView<UIRateViewComponent>(r, "UI_Rate");
    r.Attribute<AUIEventAttribute, UIRateEventHandler>(UIRate::StaticType(), "UI_Rate");
    r.Event<RateShowEventShowUI>();
    // Registered for all scene types, not for a single one.
    r.DynamicEvent<DynamicShowWindowEventNotifyShow>(SceneType::All);
    r.Entity<TurntableComponent>();
    r.System<TurntableComponentSystem::TurntableComponentAwakeSystem>();
    // Loaded wheels depend on this: dailyFreeTimes is not saved, so without the refresh in
    // Deserialize it would stay 0 and, with adverts on, even the first spin of the day would be
    // priced as an advert.
    r.System<TurntableComponentSystem::TurntableComponentDeserializeSystem>();
    r.Entity<LuckyTurntable>();
    r.System<LuckyTurntableSystem::LuckyTurntableAwakeSystem>();
    r.Attribute<FeatureGateOwnerAttribute, TurntableFeatureGate>(FeatureGate::Turntable);
    r.Event<TurntableUnlockEventUIMainRefresh>();
    r.Event<GetItemRewardEventShowLuckyTurnTable>();
    // Brings the daily cycle to the wheel: the handler sets the spin count back to zero, which
    // reopens a wheel that had reached its limit.
    r.Event<DailyMidnightCycleEventTurntableReset>();
    r.Entity<UILuckyTurntable>();
    RegisterWindowView<UILuckyTurntableViewComponent>(r, "UI_LuckyTurntable");
    r.Attribute<AUIEventAttribute, UILuckyTurntableEventHandler>(UILuckyTurntable::StaticType(), "UI_LuckyTurntable");
    RegisterWidgetView<ESLuckyChooseItem, ESLuckyChooseItemViewComponent>(r);
    RegisterWidgetView<ESTurnTableItem, ESTurnTableItemViewComponent>(r);
    r.Entity<BeginnerGuideFingerView>();
    r.System<BeginnerGuideFingerViewSystem::BeginnerGuideFingerViewAwakeSystem>();
    r.System<BeginnerGuideFingerViewSystem::BeginnerGuideFingerViewUpdateSystem>();
    r.System<BeginnerGuideFingerViewSystem::BeginnerGuideFingerViewDestroySystem>();
    r.Entity<BeginnerGuideArrowView>();
    r.System<BeginnerGuideArrowViewSystem::BeginnerGuideArrowViewAwakeSystem>();
    r.System<BeginnerGuideArrowViewSystem::BeginnerGuideArrowViewUpdateSystem>();
    r.System<BeginnerGuideArrowViewSystem::BeginnerGuideArrowViewDestroySystem>();
    r.Entity<BeginnerGuideArrowLineView>();
    // The system class of the arrow line starts with a small letter, unlike its neighbours, and
    // C++ tells the two spellings apart.
    r.System<beginnerGuideArrowLineViewSystem::BeginnerGuideArrowLineViewAwakeSystem>();
    r.System<beginnerGuideArrowLineViewSystem::BeginnerGuideArrowLineViewUpdateSystem>();
    r.System<beginnerGuideArrowLineViewSystem::BeginnerGuideArrowLineViewDestroySystem>();
    RegisterWidgetView<ESSlewingBtn, ESSlewingBtnViewComponent>(r);
    r.System<ESSlewingBtnSystem::ESSlewingBtnAwakeSystem>();
    RegisterWidgetView<ESQuestBar, ESQuestBarViewComponent>(r);
    r.System<ESQuestBarSystem::ESQuestBarAwakeSystem>();
    RegisterQuestBarHandlers(r);
    RegisterWidgetView<ESTigerMachineItem, ESTigerMachineItemViewComponent>(r);
    RegisterWidgetView<ESTinySpin, ESTinySpinViewComponent>(r);
    r.System<ESTinySpinSystem::ESTinySpinUpdateSystem>();
    RegisterWidgetView<ESTinySpinItem, ESTinySpinItemViewComponent>(r);
    // Each class listed here is registered as an entity above. The windows, the widgets, the
    // dispatcher and the pointer views are not in the list, so this call gives them no save
    // format.
    RegisterSaveClasses<QuestComponent, Quest, GuideComponent, BeginnerGuideComponent, BeginnerGuide, BeginnerGuideStep, RateComponent,
                        TurntableComponent, LuckyTurntable>();
}

} // namespace Quarvel
