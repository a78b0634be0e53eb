/*
 * Wires the stage pop-up's Get button to closing the window. RegisterUIEvent installs the listener
 * that leads to OnClose, and showing the window needs no work of its own.
 */
#include "guides/window/UIBeginnerGuideStageFinish.h"

#include "core/Root.h"
#include "ui/VibrationViewComponent.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIWindowClose.h"

namespace Quarvel {

void UIBeginnerGuideStageFinishSystem::RegisterUIEvent(UIBeginnerGuideStageFinish& self) {
    auto* view = View(self);
    ESGetBtn* get = view != nullptr ? view->ESGetBtn() : nullptr;
    if (get == nullptr) return;
    // The listener outlives this call, so it holds a Ref instead of the parameter and drops a
    // click that comes after the window is disposed.
    Ref<UIBeginnerGuideStageFinish> window(self);
    ESGetBtnSystem::AddListener(*get, [window] {
        if (!window->IsDisposed()) OnClose(*window);
    });
}

KivTask<> UIBeginnerGuideStageFinishSystem::ShowWindowAsync(UIBeginnerGuideStageFinish&, Entity*) { return ESWidgetHelper::Done(); }

void UIBeginnerGuideStageFinishSystem::OnClose(UIBeginnerGuideStageFinish& self) {
    UIClickFeedback::ButtonSound();
    EntityScene* root = Root::Instance() != nullptr ? Root::Instance()->EntityScene() : nullptr;
    VibrationViewComponentSystem::Play(root != nullptr ? root->GetComponent<VibrationViewComponent>() : nullptr);
    HideOwnWindow(self);
}

} // namespace Quarvel
