#include "ui/ESSettingBtn.h"

#include "ui/DragDropComponent.h"
#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"
#include "ui/UISetting.h"

namespace Quarvel {

void ESSettingBtnSystem::RegisterUIEvent(ESSettingBtn& self) {
    auto* view = View(self);
    Platform::Button* button = view != nullptr ? view->E_SettingButtonButton() : nullptr;
    if (button == nullptr) return;
    Ref<ESSettingBtn> ref(&self);
    button->onClick.AddListener([ref] {
        if (ref && !ref->IsDisposed()) OnSetting(*ref);
    });
}

void ESSettingBtnSystem::OnSetting(ESSettingBtn& self) {
    if (DragDropComponentSystem::OnDrag()) return;
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UISetting::StaticType(), nullptr).Coroutine();
    UIClickFeedback::VibrateAndSound();
}

} // namespace Quarvel
