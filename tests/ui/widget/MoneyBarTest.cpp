/*
 * Raises the player's money to a known total and checks that the bar, once shown, gives it in
 * shortened form with a currency sign and a trailing space.
 */
#include "../WidgetFixture.h"

#include "blocks/values/NumericHelper.h"
#include "ui/widget/ESMoneyBar.h"

using namespace Quarvel;
using namespace uitest;

namespace {

TEST_F(WidgetTest, MoneyBarShowsTheAbbreviatedMoney) {
    ESMoneyBar* bar = Make<ESMoneyBar>();
    ASSERT_NE(bar, nullptr);
    EntityScene& scene = *Client();
    const double start = NumericHelper::GetMoney(scene);
    // Adding the difference makes the total 1234567 whatever the starting balance was, which the
    // bar shortens to 1.23M.
    ASSERT_TRUE(NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Money, 1234567 - start, 0}));
    ASSERT_TRUE(ESMoneyBarSystem::ShowWindowAsync(*bar, nullptr).IsCompleted());
    EXPECT_EQ(ESMoneyBarSystem::View(*bar)->E_MoneyTextText()->Text(), "$1.23M ");
}

} // namespace
