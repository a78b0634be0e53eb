/*
 * Finds the screen element that a flying currency icon should head for. Both public methods go
 * from the client scene to the currency bar window, its view, the counter and that counter's icon,
 * and a null at any step falls through to the caller's fallback position. The position is read at
 * the moment of the call and nothing is cached.
 */
#include "world/view/CurrencyBarFlyTarget.h"

#include "core/EntityScene.h"
#include "platform/Node.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"

namespace Quarvel {

namespace {

// Null when the scene has no UIComponent, the bar window is not found or the bar has no view.
UICurrencyBarViewComponent* BarView(EntityScene& clientScene) {
    auto* windows = clientScene.GetComponent<UIComponent>();
    UICurrencyBar* bar = windows != nullptr ? UIComponentSystem::GetWindow<UICurrencyBar>(*windows) : nullptr;
    return bar != nullptr ? bar->View() : nullptr;
}

Platform::Vec3 PositionOr(const Platform::Image* icon, Platform::Vec3 fallback) {
    // Tests the whole hierarchy, so an icon that is itself active but sits under a hidden parent
    // also gives the fallback.
    if (icon == nullptr || !icon->GetNode().ActiveInHierarchy()) return fallback;
    return icon->GetNode().Position();
}

} // namespace

Platform::Vec3 CurrencyBarFlyTarget::Money(EntityScene& clientScene, Platform::Vec3 fallback) {
    UICurrencyBarViewComponent* view = BarView(clientScene);
    ESMoneyBar* money = view != nullptr ? view->ESMoneyBar() : nullptr;
    ESMoneyBarViewComponent* moneyView = money != nullptr ? ESMoneyBarSystem::View(*money) : nullptr;
    return PositionOr(moneyView != nullptr ? moneyView->E_MoneyIconImage() : nullptr, fallback);
}

Platform::Vec3 CurrencyBarFlyTarget::Petrol(EntityScene& clientScene, Platform::Vec3 fallback) {
    UICurrencyBarViewComponent* view = BarView(clientScene);
    ESPhysicalStrengthBar* fuel = view != nullptr ? view->ESPhysicalStrengthBar() : nullptr;
    ESPhysicalStrengthBarViewComponent* fuelView = fuel != nullptr ? ESPhysicalStrengthSystem::View(*fuel) : nullptr;
    return PositionOr(fuelView != nullptr ? fuelView->E_IconImage() : nullptr, fallback);
}

} // namespace Quarvel
