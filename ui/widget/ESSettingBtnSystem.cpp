/*
 * Connects the settings button to its handler, which opens the settings window and gives click
 * feedback.
 */
#include "ui/widget/ESSettingBtn.h"

#include "ui/window/DragDropComponent.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIListenerHelper.h"
#include "ui/window/UISetting.h"

namespace Quarvel {

void ESSettingBtnSystem::RegisterUIEvent(ESSettingBtn& self) {
    if (auto* view = View(self)) UIListenerHelper::AddClick(view->E_SettingButtonButton(), self, &OnSetting);
}

void ESSettingBtnSystem::OnSetting(ESSettingBtn& self) {
    if (DragDropComponentSystem::OnDrag()) return;
    // The window's task is started but not awaited, so the feedback does not wait for it. With no
    // window manager the feedback still plays.
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UISetting::StaticType(), nullptr).Coroutine();
    UIClickFeedback::VibrateAndSound();
}

} // namespace Quarvel
