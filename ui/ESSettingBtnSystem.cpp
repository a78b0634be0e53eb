/*
 * Connects the settings button's click to opening the settings window, with vibration and sound as
 * feedback.
 */
#include "ui/ESSettingBtn.h"

#include "ui/DragDropComponent.h"
#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"
#include "ui/UIListenerHelper.h"
#include "ui/UISetting.h"

namespace Quarvel {

void ESSettingBtnSystem::RegisterUIEvent(ESSettingBtn& self) {
    if (auto* view = View(self)) UIListenerHelper::AddClick(view->E_SettingButtonButton(), self, &OnSetting);
}

void ESSettingBtnSystem::OnSetting(ESSettingBtn& self) {
    // While OnDrag() holds, the click is dropped whole, feedback included; otherwise the feedback
    // comes even when no window manager is found.
    if (DragDropComponentSystem::OnDrag()) return;
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UISetting::StaticType(), nullptr).Coroutine();
    UIClickFeedback::VibrateAndSound();
}

} // namespace Quarvel
