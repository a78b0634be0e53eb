/*
 * Looks up the point that flying reward icons head for. Money is passed on to the currency bar's
 * own lookup, while Gem walks from the window list down to the diamond icon and gives the fallback
 * if a link is missing.
 */
#include "race/window/ResultFlyTargets.h"

#include "core/EntityScene.h"
#include "platform/Node.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "world/view/CurrencyBarFlyTarget.h"

namespace Quarvel {

Platform::Vec3 ResultFlyTargets::Money(EntityScene& clientScene, Platform::Vec3 fallback) {
    return CurrencyBarFlyTarget::Money(clientScene, fallback);
}

Platform::Vec3 ResultFlyTargets::Gem(EntityScene& clientScene, Platform::Vec3 fallback) {
    auto* windows = clientScene.GetComponent<UIComponent>();
    UICurrencyBar* bar = windows != nullptr ? UIComponentSystem::GetWindow<UICurrencyBar>(*windows) : nullptr;
    UICurrencyBarViewComponent* view = bar != nullptr ? bar->View() : nullptr;
    ESDiamondBar* gems = view != nullptr ? view->ESDiamondBar() : nullptr;
    ESDiamondBarViewComponent* gemView = gems != nullptr ? gems->GetComponent<ESDiamondBarViewComponent>() : nullptr;
    Platform::Image* icon = gemView != nullptr ? gemView->E_DiamondIconImage() : nullptr;
    // An icon counts as missing when its own node or a parent is switched off, so nothing flies to
    // a hidden spot.
    if (icon == nullptr || !icon->GetNode().ActiveInHierarchy()) return fallback;
    return icon->GetNode().Position();
}

} // namespace Quarvel
