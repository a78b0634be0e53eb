/*
 * On an ActiveChapterComponentEvent, looks up the main window in the event's scene and refreshes
 * its race button, doing nothing when the window, its view or the button is absent.
 */
#include "stages/view/ActiveChapterComponentEventESSelectStageBtnRefresh.h"

#include "stages/view/ESSelectStageBtn.h"
#include "world/window/UIMain.h"

namespace Quarvel {

KivTask<> ActiveChapterComponentEventESSelectStageBtnRefresh::Run(EntityScene& scene, ActiveChapterComponentEvent) {
    UIMain* main = UIMainSystem::Find(scene);
    UIMainViewComponent* view = main == nullptr ? nullptr : main->View();
    if (ESSelectStageBtn* race = view == nullptr ? nullptr : view->SelectStageBtn()) ESSelectStageBtnSystem::Refresh(*race);
    co_return;
}

} // namespace Quarvel
