/*
 * Makes the window, drag-and-drop and behaviour classes known to the two registries. Three
 * functions fill the TypeRegistry with entities, their systems, event handlers and attributes, and
 * the last one gives the engine behaviours their names for templates. UIComponent collects its
 * handlers from the classes carrying AUIEventAttribute, so a window that is never registered
 * cannot be shown.
 */
#include "ui/window/RegisterWindows.h"

#include "core/TypeRegistry.h"
#include "platform/ComponentRegistry.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"
#include "ui/window/Droppable.h"
#include "ui/window/DroppableComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIGameLoading.h"
#include "ui/window/UILoading.h"
#include "ui/window/UINoSpace.h"
#include "ui/window/UISetting.h"
#include "ui/window/UISwitchLanguage.h"
#include "ui/window/UITemplateValidator.h"
#include "ui/window/UIViewAttribute.h"
#include "ui/window/UIWindow.h"
#include "ui/window/WrapCanvas.h"
#include "blocks/values/NumericType.h"

#include <string>

namespace Quarvel {

namespace {

// Ties the three classes of a window together. The logic class is the entity and also the key by
// which the window is shown, the view is registered under the template key, and the handler's
// attribute holds both. For UILoading those two values are UILoading::StaticType() and
// "UI_Loading".
template <class Logic, class View, class Handler>
void RegisterWindow(TypeRegistry& r, const char* key) {
    r.Entity<Logic>();
    RegisterWindowView<View>(r, key);
    r.Attribute<AUIEventAttribute, Handler>(Logic::StaticType(), std::string(key));
}

} // namespace

void RegisterWindowFramework(TypeRegistry& r) {
    r.Entity<UIComponent>();
    r.System<UIComponentSystem::UIComponentAwakeSystem>();
    r.System<UIComponentSystem::UIComponentDestroySystem>();
    r.Entity<UIWindow>();
    r.Entity<WrapCanvas>();
    r.System<WrapCanvasSystem::WrapCanvasAwakeSystem>();
    r.System<WrapCanvasSystem::WrapCanvasDestroySystem>();
    r.Entity<CanvasViewComponent>();
}

void RegisterDragDrop(TypeRegistry& r) {
    r.Entity<DragDropComponent>();
    r.System<DragDropComponentSystem::DragDropComponentAwakeSystem>();
    r.System<DragDropComponentSystem::DragDropComponentDestroySystem>();
    r.Entity<DragDropWatcherComponent>();
    r.System<DragDropWatcherComponentSystem::DragDropWatcherComponentAwakeSystem>();
    r.System<DragDropWatcherComponentSystem::DragDropWatcherComponentLoadSystem>();
    r.System<DragDropWatcherComponentSystem::DragDropWatcherComponentDestroySystem>();
    // Carries a published DragDropArg to the watcher component; without it the watchers would be
    // built but this event would not reach them.
    r.Event<DragDropEventNotifyWatcher>();
    // This component and the droppable one have no awake system, as an explicit Load call sets
    // them up.
    r.Entity<DraggableComponent>();
    r.System<DraggableComponentSystem::DraggableComponentDestroySystem>();
    r.Entity<DroppableComponent>();
    r.System<DroppableComponentSystem::DroppableComponentDestroySystem>();
}

void RegisterGenericWindows(TypeRegistry& r) {
    RegisterWindow<UILoading, UILoadingViewComponent, UILoadingEventHandler>(r, "UI_Loading");
    RegisterWindow<UIGameLoading, UIGameLoadingViewComponent, UIGameLoadingEventHandler>(r, "UI_GameLoading");
    RegisterWindow<UISetting, UISettingViewComponent, UISettingEventHandler>(r, "UI_Setting");
    RegisterWindow<UISwitchLanguage, UISwitchLanguageViewComponent, UISwitchLanguageEventHandler>(r, "UI_SwitchLanguage");
    RegisterWindow<UINoSpace, UINoSpaceViewComponent, UINoSpaceEventHandler>(r, "UI_NoSpace");
    RegisterWindow<UICurrencyBar, UICurrencyBarViewComponent, UICurrencyBarEventHandler>(r, "UI_CurrencyBar");
    // Besides its window, the currency bar needs three event handlers and a watcher bound to
    // NumericType::Gem to hear of changes.
    r.Event<MoneyRefreshEventUICurrencyBarRefresh>();
    r.Attribute<NumericWatcherAttribute, NumericWatcherCurrencyBarGemViewRefresh>(NumericType::Gem);
    r.Event<ActiveChapterComponentEventUICurrencyRefresh>();
    r.Event<PetrolChangeEventUICurrencyRefresh>();
}

void RegisterWindowComponents(Platform::ComponentRegistry& registry) {
    // Templates refer to these strings, so they have to stay the same when a C++ class or member
    // is renamed. A template may leave graphic unset; SetRaycastTarget then does nothing.
    registry.Register<Draggable>("Draggable").Field("dragAble", &Draggable::dragAble).Field("graphic", &Draggable::graphic);
    registry.Register<Droppable>("Droppable");
    registry.Register<OverlapMeant>("OverlapMeant");
}

} // namespace Quarvel
