/*
 * Turns three quest events into changes on the main screen's quest bar, looking the screen up
 * again from the event's scene for each one. Without a main screen the handlers do nothing, so
 * events may arrive before it exists.
 */
#include "guides/view/QuestBarHandlers.h"

#include "core/TypeRegistry.h"
#include "guides/view/ESQuestBar.h"
#include "world/window/UIMain.h"

namespace Quarvel {

namespace {

// The bar of a main screen that has been created; null before its first showing.
ESQuestBar* Bar(const EntityScene& scene) {
    UIMain* main = UIMainSystem::Find(scene);
    UIMainViewComponent* view = main == nullptr ? nullptr : main->View();
    return view == nullptr ? nullptr : view->QuestBar();
}

} // namespace

KivTask<> QuestAddProgressEventUIMainRefresh::Run(EntityScene& scene, QuestAddProgressEvent) {
    if (ESQuestBar* bar = Bar(scene)) ESQuestBarSystem::RefreshCount(*bar);
    co_return;
}

KivTask<> QuestFeatureActivateEventUIMainRefresh::Run(EntityScene& scene, QuestAvailableEvent) {
    // Goes through the window and not through Bar, so the call is made even while the view does
    // not exist yet.
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::RefreshQuest(*main);
    co_return;
}

KivTask<> QuestFinishEventUIMainRefresh::Run(EntityScene& scene, QuestFinishEvent a) {
    ESQuestBar* bar = Bar(scene);
    // The event may carry no quest, so the data is checked before it is dereferenced.
    if (bar != nullptr && a.data) ESQuestBarSystem::OnFinish(*bar, *a.data);
    co_return;
}

void RegisterQuestBarHandlers(TypeRegistry& r) {
    r.Event<QuestAddProgressEventUIMainRefresh>();
    r.Event<QuestFeatureActivateEventUIMainRefresh>();
    r.Event<QuestFinishEventUIMainRefresh>();
}

} // namespace Quarvel
