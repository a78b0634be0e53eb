#pragma once
// Which buttons of a claim set are shown. Every widget may be null; a null one is skipped.
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGemBtn.h"
#include "ui/widget/ESGemGrayBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"

namespace Quarvel {

enum class EUIButtonGroupPattern { Get = 0, Money = 1, Gem = 2, Ad = 3 };

class UIButtonGroupHelper {
public:
    // Money and Gem leave their pair as it is for SetMoneyBtnActive / SetGemBtnActive; a value
    // outside the enum throws std::out_of_range naming "uiButtonGroupPattern".
    static void SetGroupPattern(EUIButtonGroupPattern pattern, ESGetBtn* get, ESMoneyBtn* money, ESMoneyGrayBtn* moneyGray,
                                ESGemBtn* gem, ESGemGrayBtn* gemGray, ESAdGetBtn* ad);
    // The pay button when active, else its grey twin; the cost goes on the shown one.
    static void SetMoneyBtnActive(ESMoneyBtn* money, ESMoneyGrayBtn* moneyGray, bool active, double cost);
    static void SetGemBtnActive(ESGemBtn* gem, ESGemGrayBtn* gemGray, bool active, double cost);
    static void SetMaxBtnActive(ESMoneyBtn* money, ESMoneyGrayBtn* moneyGray, bool active);
};

} // namespace Quarvel
