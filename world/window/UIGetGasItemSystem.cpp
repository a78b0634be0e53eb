/*
 * Fills the pop-up and handles its claim button. Load stores the amount and the action, and a
 * click on the button later spends them in OnGet, which starts the icons, runs the action and
 * hides the window in that order.
 */
#include "world/window/UIGetGasItem.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "ui/media/ParticleHelper.h"
#include "ui/RichTextHelper.h"
#include "ui/window/UIComponent.h"
#include "world/view/CurrencyBarFlyTarget.h"

#include <algorithm>

namespace Quarvel {

void UIGetGasItemSystem::RegisterUIEvent(UIGetGasItem& self) {
    auto* view = View(self);
    ESGetBtn* claim = view != nullptr ? view->ESGetBtn() : nullptr;
    if (claim == nullptr) return;
    // The listener holds a reference and tests for disposal, since a click may arrive after the
    // window is gone.
    Ref<UIGetGasItem> window(self);
    ESGetBtnSystem::AddListener(*claim, [window] {
        if (!window->IsDisposed()) OnGet(*window);
    });
}

void UIGetGasItemSystem::Load(UIGetGasItem& self, int32_t count, std::function<void()> action) {
    self.count = count;
    self.action = std::move(action);
    if (auto* view = View(self)) RichTextHelper::SetTextByKey(view->E_TextText(), {std::to_string(count)});
}

void UIGetGasItemSystem::OnGet(UIGetGasItem& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    auto* view = View(self);
    ESGetBtn* claim = view != nullptr ? view->ESGetBtn() : nullptr;
    auto* claimView = claim != nullptr ? ESGetBtnSystem::View(*claim) : nullptr;
    // The icons are decoration: when the client scene or the button is missing they are skipped,
    // and the action still runs.
    if (client != nullptr && claimView != nullptr && claimView->uiTransform) {
        const Platform::Vec3 start = claimView->uiTransform->Position();
        const Platform::Vec3 end = CurrencyBarFlyTarget::Petrol(*client, start);
        // An amount of 3 sends 3 icons, 12 sends 5, and a negative one sends none.
        const int icons = std::clamp(self.count, 0, MaxFlyIcons);
        ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, icons, CurrencyType::Petrol).Coroutine();
    }
    // Taken out first: the action may load the pop-up again.
    std::function<void()> action = std::move(self.action);
    // A moved-from std::function has no guaranteed content, so it is emptied explicitly.
    self.action = nullptr;
    if (action) action();
    if (auto* windows = client != nullptr ? client->GetComponent<UIComponent>() : nullptr)
        UIComponentSystem::HideWindow(*windows, &UIGetGasItem::StaticType());
}

} // namespace Quarvel
