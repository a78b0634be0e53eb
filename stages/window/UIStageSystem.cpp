/*
 * Connects the stage window to its card and close button. Registration wires both, showing passes
 * the context entity to the card and waits until it is filled, and closing marks the card as not
 * shown before hiding the window. A missing view or card makes the steps that need it do nothing.
 */
#include "stages/window/UIStage.h"

#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

ESStageItem* UIStageSystem::Card(UIStage& self) {
    UIStageViewComponent* view = View(self);
    return view == nullptr ? nullptr : view->ESStageItem();
}

void UIStageSystem::RegisterUIEvent(UIStage& self) {
    if (ESStageItem* card = Card(self)) ESStageItemSystem::RegisterUIEvent(*card);
    UIStageViewComponent* view = View(self);
    ESCloseBtn* close = view == nullptr ? nullptr : view->ESCloseBtn();
    if (close == nullptr) return;
    // The disposal check covers a click that reaches the listener after the window is destroyed.
    Ref<UIStage> window(self);
    ESCloseBtnSystem::AddListener(*close, [window] {
        if (!window->IsDisposed()) OnClose(*window);
    });
}

KivTask<> UIStageSystem::ShowWindowAsync(Ref<UIStage> self, Entity* context) {
    ESStageItem* card = Card(*self);
    if (card == nullptr) co_return;
    KivTask<> filled = ESStageItemSystem::ShowWindowAsync(Ref<ESStageItem>(*card), context);
    co_await std::move(filled);
}

void UIStageSystem::OnClose(UIStage& self) {
    // Showing is handled by the card itself, but hiding is not reported to it, so its flag is
    // cleared here.
    if (ESStageItem* card = Card(self)) card->isShow = false;
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UIStage::StaticType());
}

UIStage* UIStageSystem::Find(const Entity& anyEntity) {
    UIComponent* ui = UIClickFeedback::WindowManager(anyEntity);
    return ui == nullptr ? nullptr : UIComponentSystem::GetWindow<UIStage>(*ui);
}

KivTask<> StageCoolDownFinishEventUIStageRefresh::Run(EntityScene& scene, StageCoolDownFinishEvent) {
    if (UIStage* window = UIStageSystem::Find(scene))
        if (ESStageItem* card = UIStageSystem::Card(*window)) ESStageItemSystem::Refresh(*card);
    co_return;
}

} // namespace Quarvel
