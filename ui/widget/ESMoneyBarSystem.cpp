/*
 * Turns the scene's money into the bar's text in two steps: CostAmount shortens the number, then
 * GetMoneyFormat wraps the result.
 */
#include "ui/widget/ESMoneyBar.h"

#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"
#include "ui/RichTextHelper.h"

namespace Quarvel {

void ESMoneyBarSystem::Refresh(ESMoneyBar& self) {
    auto* view = View(self);
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // With any of the three missing, the old text stays.
    if (view == nullptr || scene == nullptr || view->E_MoneyTextText() == nullptr) return;
    view->E_MoneyTextText()->SetText(RichTextHelper::GetMoneyFormat(ESWidgetHelper::CostAmount(NumericHelper::GetMoney(*scene))));
}

KivTask<> ESMoneyBarSystem::ShowWindowAsync(ESMoneyBar& self, Entity*) {
    Refresh(self);
    co_return;
}

} // namespace Quarvel
