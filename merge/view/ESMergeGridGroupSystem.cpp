/*
 * Shows the price of a cell group and passes the tap on to the board. Refresh hides the whole
 * widget first and works out price and face only for a group that is on offer.
 */
#include "merge/view/ESMergeGridGroup.h"

#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"
#include "ui/widget/ESWidgetHelper.h"

namespace Quarvel {

void ESMergeGridGroupSystem::RegisterUIEvent(ESMergeGridGroup& self) {
    ESMergeGridGroupViewComponent* view = View(self);
    ESMoneyBtn* money = view == nullptr ? nullptr : view->ESMoneyBtn();
    if (money == nullptr) return;
    Ref<ESMergeGridGroup> ref(self);
    ESMoneyBtnSystem::AddListener(*money, [ref] {
        if (!ref->IsDisposed()) OnMoney(*ref);
    });
}

KivTask<> ESMergeGridGroupSystem::ShowWindowAsync(ESMergeGridGroup& self, Entity*) {
    Refresh(self);
    co_return;
}

void ESMergeGridGroupSystem::Refresh(ESMergeGridGroup& self) {
    ESMergeGridGroupViewComponent* view = View(self);
    if (view == nullptr || !self.data) return;
    const MergeGridGroup& group = *self.data;
    // On offer means released for unlocking but not yet unlocked.
    const bool shown = MergeGridGroupSystem::IsPreUnlock(group) && !MergeGridGroupSystem::IsUnlock(group);
    ESWidgetHelper::SetRootActive(view, shown);
    EntityScene* scene = EntitySceneHelper::DomainScene(group);
    if (!shown || scene == nullptr) return;
    const DocUnlock& rule = group.DocData().UnlockInfo;
    const CurrencyInfo& price = rule.Currency.Info;
    // Money keeps its amount in doubleValue, the other currencies in value, so the label has to
    // pick the field by type.
    const double amount = price.type == CurrencyType::Money ? price.doubleValue : price.value;
    const bool canPay = NumericHelper::CanCurrencyCost(*scene, price);
    if (ESMoneyBtn* money = view->ESMoneyBtn()) {
        ESMoneyBtnSystem::SetActive(*money, canPay);
        ESMoneyBtnSystem::SetText(*money, amount);
    }
    if (ESMoneyGrayBtn* gray = view->ESMoneyGrayBtn()) {
        // When the price cannot be paid and the rule allows an advert, neither face shows.
        ESMoneyGrayBtnSystem::SetActive(*gray, !canPay && !rule.IsAd);
        ESMoneyGrayBtnSystem::SetText(*gray, amount);
    }
}

void ESMergeGridGroupSystem::OnMoney(ESMergeGridGroup& self) {
    // No group is passed along: the board itself determines which one to unlock.
    if (MergeGridComponent* board = MergeGridComponentSystem::GetMy(self)) MergeGridComponentSystem::UnlockGroup(*board);
}

} // namespace Quarvel
