// The cost texts of the four cost buttons.
#include "ui/widget/ESGemBtn.h"
#include "ui/widget/ESGemGrayBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/RichTextHelper.h"

namespace Quarvel {

namespace {
constexpr const char* MoneyKey = "字体格式/金币2";
constexpr const char* GemKey = "字体格式/赛币";
constexpr const char* FreeKey = "免费按钮/描述";
} // namespace

void ESMoneyBtnSystem::SetText(ESMoneyBtn& self, double cost) {
    auto* view = View(self);
    // CostChanged is asked last, so a call made before the view or its text exists stops short of
    // it and leaves shownCost alone; the same cost can then still be written later. shownCost
    // starts as NaN, which equals no number, not even zero.
    if (view == nullptr || view->ESTextWithShadow() == nullptr || !ESWidgetHelper::CostChanged(self.shownCost, cost)) return;
    // A cost of 0 takes FreeKey with no argument, while 250 takes MoneyKey with CostAmount(250)
    // filled in.
    if (cost == 0)
        ESTextWithShadowSystem::SetTextL10N(*view->ESTextWithShadow(), FreeKey);
    else
        ESTextWithShadowSystem::SetTextL10N(*view->ESTextWithShadow(), MoneyKey, {ESWidgetHelper::CostAmount(cost)});
}

void ESMoneyGrayBtnSystem::SetText(ESMoneyGrayBtn& self, double cost) {
    auto* view = View(self);
    // There is no free case here: a cost of 0 is still passed as an amount to the money format.
    if (view != nullptr && ESWidgetHelper::CostChanged(self.shownCost, cost)) RichTextHelper::SetTextL10N(view->E_MoneyTextText(), MoneyKey, {ESWidgetHelper::CostAmount(cost)});
}

void ESGemBtnSystem::SetText(ESGemBtn& self, double cost) {
    auto* view = View(self);
    if (view == nullptr || view->ESTextWithShadow() == nullptr || !ESWidgetHelper::CostChanged(self.shownCost, cost)) return;
    // Gems have no free label either, so 0 goes through GemKey like any other amount.
    ESTextWithShadowSystem::SetTextL10N(*view->ESTextWithShadow(), GemKey, {ESWidgetHelper::CostAmount(cost)});
}

void ESGemGrayBtnSystem::SetText(ESGemGrayBtn& self, double cost) {
    auto* view = View(self);
    if (view != nullptr && ESWidgetHelper::CostChanged(self.shownCost, cost)) RichTextHelper::SetTextL10N(view->E_GemTextText(), GemKey, {ESWidgetHelper::CostAmount(cost)});
}

} // namespace Quarvel
