/*
 * Shows the gem count of the widget's scene and decides whether the add button is visible. Refresh
 * reads both afresh, the count from the scene and the button's state from CanOfferGems, and a
 * press goes through OnAddGem to the gem window. Neither value is stored in the widget, so a
 * change needs another Refresh to show.
 */
#include "ui/widget/ESDiamondBar.h"

#include "ads/GemTradeComponent.h"
#include "ads/window/UIGetGem.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "tables/NumberUnitConversion.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIListenerHelper.h"

namespace Quarvel {

void ESDiamondBarSystem::RegisterUIEvent(ESDiamondBar& self) {
    if (auto* view = View(self)) UIListenerHelper::AddClick(view->E_AddGemBtnButton(), self, &OnAddGem);
}

void ESDiamondBarSystem::OnAddGem(ESDiamondBar& self) {
    UIClickFeedback::VibrateAndSound();
    // Without a window manager the press still gives its feedback but opens nothing.
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UIGetGem::StaticType(), nullptr).Coroutine();
}

bool ESDiamondBarSystem::CanOfferGems(const Entity& self) {
    GemTradeAdItem* offer = GemTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::ClientScene(self));
    // The offer must be known to exist before it is asked anything. No offer gives false, and so
    // does a claimable one that still has a timer.
    return offer != nullptr && GemTradeAdItemSystem::CanClaimReward(*offer) && !GemTradeAdItemSystem::HasTimer(*offer);
}

void ESDiamondBarSystem::Refresh(ESDiamondBar& self) {
    auto* view = View(self);
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // Without a view or scene nothing is touched, so the add button keeps its last visibility too.
    if (view == nullptr || scene == nullptr) return;
    if (Platform::TextLabel* text = view->E_DiamondTextText()) text->SetText(NumberUnitConversion::ToUnit(NumericHelper::GetGem(*scene), 1000, 3));
    if (Platform::Button* add = view->E_AddGemBtnButton()) add->GetNode().SetActive(CanOfferGems(self));
}

KivTask<> ESDiamondBarSystem::ShowWindowAsync(ESDiamondBar& self, Entity*) {
    Refresh(self);
    co_return;
}

} // namespace Quarvel
