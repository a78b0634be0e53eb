/*
 * Switches the buttons of a claim set on and off, with one Show overload per widget type taking
 * care of null pointers. SetGroupPattern picks the family of buttons, and the pair functions then
 * choose between a pay button and its grey twin and write the cost. For the money and gem patterns
 * both steps are needed, the pattern first.
 */
#include "ui/widget/UIButtonGroupHelper.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {
void Show(ESGetBtn* w, bool on) { if (w != nullptr) ESGetBtnSystem::SetActive(*w, on); }
void Show(ESMoneyBtn* w, bool on) { if (w != nullptr) ESMoneyBtnSystem::SetActive(*w, on); }
void Show(ESMoneyGrayBtn* w, bool on) { if (w != nullptr) ESMoneyGrayBtnSystem::SetActive(*w, on); }
void Show(ESGemBtn* w, bool on) { if (w != nullptr) ESGemBtnSystem::SetActive(*w, on); }
void Show(ESGemGrayBtn* w, bool on) { if (w != nullptr) ESGemGrayBtnSystem::SetActive(*w, on); }
void Show(ESAdGetBtn* w, bool on) { if (w != nullptr) ESAdGetBtnSystem::SetActive(*w, on); }
} // namespace

void UIButtonGroupHelper::SetGroupPattern(EUIButtonGroupPattern pattern, ESGetBtn* get, ESMoneyBtn* money,
                                          ESMoneyGrayBtn* moneyGray, ESGemBtn* gem, ESGemGrayBtn* gemGray, ESAdGetBtn* ad) {
    switch (pattern) {
    case EUIButtonGroupPattern::Get:
        Show(get, true);
        Show(money, false);
        Show(moneyGray, false);
        Show(gem, false);
        Show(gemGray, false);
        Show(ad, false);
        return;
    // Neither money button is touched here, so until SetMoneyBtnActive runs, the pair keeps
    // whatever state an earlier pattern left, for example both hidden after Get.
    case EUIButtonGroupPattern::Money:
        Show(get, false);
        Show(gem, false);
        Show(gemGray, false);
        Show(ad, false);
        return;
    case EUIButtonGroupPattern::Gem:
        Show(get, false);
        Show(money, false);
        Show(moneyGray, false);
        Show(ad, false);
        return;
    case EUIButtonGroupPattern::Ad:
        Show(get, false);
        Show(money, false);
        Show(moneyGray, false);
        Show(gem, false);
        Show(gemGray, false);
        Show(ad, true);
        return;
    }
    // Reached only by a value with no case, such as 4; no button has been changed by then.
    throw std::out_of_range("uiButtonGroupPattern: " + std::to_string(static_cast<int>(pattern)));
}

// With active false and cost 50, the pay button is hidden and the grey one is shown with 50; the
// hidden button keeps its old text.
void UIButtonGroupHelper::SetMoneyBtnActive(ESMoneyBtn* money, ESMoneyGrayBtn* moneyGray, bool active, double cost) {
    Show(money, active);
    Show(moneyGray, !active);
    if (active && money != nullptr) ESMoneyBtnSystem::SetText(*money, cost);
    if (!active && moneyGray != nullptr) ESMoneyGrayBtnSystem::SetText(*moneyGray, cost);
}

void UIButtonGroupHelper::SetGemBtnActive(ESGemBtn* gem, ESGemGrayBtn* gemGray, bool active, double cost) {
    Show(gem, active);
    Show(gemGray, !active);
    if (active && gem != nullptr) ESGemBtnSystem::SetText(*gem, cost);
    if (!active && gemGray != nullptr) ESGemGrayBtnSystem::SetText(*gemGray, cost);
}

// Unlike SetMoneyBtnActive, both buttons get the same flag and no cost is written, so false hides
// the whole pair.
void UIButtonGroupHelper::SetMaxBtnActive(ESMoneyBtn* money, ESMoneyGrayBtn* moneyGray, bool active) {
    Show(money, active);
    Show(moneyGray, active);
}

} // namespace Quarvel
