/*
 * Checks the prices shown on the pay buttons and their grey twins, and the helper that decides
 * which buttons of a group are visible. A price passes through a widget's SetText, which shortens
 * the amount and puts the currency sprite before it. For a group, the pattern first settles which
 * kinds may be seen, and the money and gem calls then choose between a button and its twin. The
 * group tests therefore begin from a known visibility and compare what has changed.
 */
#include "../WidgetFixture.h"

#include "ui/widget/UIButtonGroupHelper.h"

#include <array>
#include <stdexcept>

using namespace Quarvel;
using namespace uitest;

namespace {

// Builds the expected money label: the sprite tag, a space and the amount, so "1.23K" gives the
// tag followed by " 1.23K".
std::string MoneyText(const std::string& amount) { return "<sprite name=T_钱> " + amount; }
std::string GemText(const std::string& amount) { return "<sprite name=T_赛币> " + amount; }

TEST_F(WidgetTest, CostTextsOfTheFourCostButtons) {
    struct Row {
        // A null pay text means that the pay button uses the same sprite form as the others. Only
        // the zero row differs: the money button reads "Free", while its twin and both gem buttons
        // show the sprite with "0".
        double cost;
        const char* pay;    // the pay button's cost label
        const char* amount; // the abbreviated amount
    };
    // The rows sit around the point where shortening begins: 999 and 1000 are written out in full,
    // 1234 becomes 1.23K, and 1234567 divided by a million is cut to 1.23M.
    const Row rows[] = {
        {0, "Free", "0"}, {999, nullptr, "999"}, {1000, nullptr, "1000"}, {1234, nullptr, "1.23K"}, {1234567, nullptr, "1.23M"},
    };
    ESMoneyBtn* money = Make<ESMoneyBtn>();
    ESMoneyGrayBtn* moneyGray = Make<ESMoneyGrayBtn>();
    ESGemBtn* gem = Make<ESGemBtn>();
    ESGemGrayBtn* gemGray = Make<ESGemGrayBtn>();
    ASSERT_TRUE(money && moneyGray && gem && gemGray);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cost);
        ESMoneyBtnSystem::SetText(*money, row.cost);
        ESMoneyGrayBtnSystem::SetText(*moneyGray, row.cost);
        ESGemBtnSystem::SetText(*gem, row.cost);
        ESGemGrayBtnSystem::SetText(*gemGray, row.cost);
        EXPECT_EQ(Text(ESMoneyBtnSystem::View(*money)->ESTextWithShadow()), row.pay ? row.pay : MoneyText(row.amount));
        EXPECT_EQ(ESMoneyGrayBtnSystem::View(*moneyGray)->E_MoneyTextText()->Text(), MoneyText(row.amount));
        EXPECT_EQ(Text(ESGemBtnSystem::View(*gem)->ESTextWithShadow()), GemText(row.amount));
        EXPECT_EQ(ESGemGrayBtnSystem::View(*gemGray)->E_GemTextText()->Text(), GemText(row.amount));
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(WidgetTest, PayButtonListenerIsReplaced) {
    ESMoneyBtn* money = Make<ESMoneyBtn>();
    ASSERT_NE(money, nullptr);
    int first = 0, second = 0;
    ESMoneyBtnSystem::AddListener(*money, [&first] { ++first; });
    // The second listener takes the place of the first, so reusing a button for another offer does
    // not also buy the earlier one.
    ESMoneyBtnSystem::AddListener(*money, [&second] { ++second; });
    Platform::Button* button = ESMoneyBtnSystem::View(*money)->E_BuyButtonButton();
    ASSERT_TRUE(game.Host().Pointers().Press(&button->GetNode()).Clicked());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

class ButtonGroupTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        get = Make<ESGetBtn>();
        money = Make<ESMoneyBtn>();
        moneyGray = Make<ESMoneyGrayBtn>();
        gem = Make<ESGemBtn>();
        gemGray = Make<ESGemGrayBtn>();
        ad = Make<ESAdGetBtn>();
    }
    // Puts all six widgets into one known state, so that a later difference can come only from the
    // helper.
    void ShowAll(bool on) {
        ESGetBtnSystem::SetActive(*get, on);
        ESMoneyBtnSystem::SetActive(*money, on);
        ESMoneyGrayBtnSystem::SetActive(*moneyGray, on);
        ESGemBtnSystem::SetActive(*gem, on);
        ESGemGrayBtnSystem::SetActive(*gemGray, on);
        ESAdGetBtnSystem::SetActive(*ad, on);
    }
    // The order must match the columns of the expected rows: get, money, grey money, gem, grey
    // gem, ad.
    std::array<bool, 6> State() {
        return {Shown(get), Shown(money), Shown(moneyGray), Shown(gem), Shown(gemGray), Shown(ad)};
    }
    ESGetBtn* get = nullptr;
    ESMoneyBtn* money = nullptr;
    ESMoneyGrayBtn* moneyGray = nullptr;
    ESGemBtn* gem = nullptr;
    ESGemGrayBtn* gemGray = nullptr;
    ESAdGetBtn* ad = nullptr;
};

TEST_F(ButtonGroupTest, PatternsShowTheirButtonsAndSkipNullOnes) {
    // Stands for a widget that the pattern leaves as it found it; the expected value is then the
    // state before the call.
    enum { U = 2 }; // unchanged
    struct Row {
        EUIButtonGroupPattern pattern;
        std::array<int, 6> expected; // Get Money MoneyGray Gem GemGray Ad
    };
    // The Money and Gem patterns hide the other kinds but leave their own pair alone, because
    // which of the two is shown depends on whether the player can pay.
    const Row rows[] = {
        {EUIButtonGroupPattern::Get, {1, 0, 0, 0, 0, 0}},
        {EUIButtonGroupPattern::Money, {0, U, U, 0, 0, 0}},
        {EUIButtonGroupPattern::Gem, {0, 0, 0, U, U, 0}},
        {EUIButtonGroupPattern::Ad, {0, 0, 0, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        // Both starting states are needed: from all hidden a missing show is noticed, and from all
        // shown a missing hide.
        for (bool before : {false, true}) {
            // The number names the failing case: a pattern of value 2 started with everything
            // shown reads 21.
            SCOPED_TRACE(static_cast<int>(row.pattern) * 10 + before);
            ShowAll(before);
            UIButtonGroupHelper::SetGroupPattern(row.pattern, get, money, moneyGray, gem, gemGray, ad);
            const std::array<bool, 6> state = State();
            for (int i = 0; i < 6; ++i) EXPECT_EQ(state[i], row.expected[i] == U ? before : row.expected[i] == 1) << i;
        }
        // A null widget is skipped, the others still follow the pattern.
        ShowAll(true);
        UIButtonGroupHelper::SetGroupPattern(row.pattern, nullptr, money, nullptr, gem, nullptr, nullptr);
        // The get button was passed as null, so it keeps the state from ShowAll even under
        // patterns that would hide it.
        EXPECT_TRUE(Shown(get));
        // Everything was shown beforehand, so an unchanged widget counts as shown here: both 1 and
        // U mean visible, and 0 means hidden.
        EXPECT_EQ(Shown(money), row.expected[1] != 0);
        EXPECT_EQ(Shown(gem), row.expected[3] != 0);
    }
}

TEST_F(ButtonGroupTest, PatternOutOfRangeThrows) {
    try {
        UIButtonGroupHelper::SetGroupPattern(static_cast<EUIButtonGroupPattern>(4), get, money, moneyGray, gem, gemGray, ad);
        // Reached only if the helper accepts the value, in which case the test must not pass
        // silently.
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        // The message has to name the argument that was out of range.
        EXPECT_NE(std::string(e.what()).find("uiButtonGroupPattern"), std::string::npos);
    }
}

TEST_F(ButtonGroupTest, PayButtonOrItsTwinShowsTheCost) {
    UIButtonGroupHelper::SetMoneyBtnActive(money, moneyGray, true, 1234);
    EXPECT_TRUE(Shown(money));
    EXPECT_FALSE(Shown(moneyGray));
    EXPECT_EQ(Text(ESMoneyBtnSystem::View(*money)->ESTextWithShadow()), MoneyText("1.23K"));
    // The flag alone picks the button. The cost of 999 is lower than the one before, yet the grey
    // twin is shown.
    UIButtonGroupHelper::SetMoneyBtnActive(money, moneyGray, false, 999);
    EXPECT_FALSE(Shown(money));
    EXPECT_TRUE(Shown(moneyGray));
    EXPECT_EQ(ESMoneyGrayBtnSystem::View(*moneyGray)->E_MoneyTextText()->Text(), MoneyText("999"));

    UIButtonGroupHelper::SetGemBtnActive(gem, gemGray, true, 1234567);
    EXPECT_TRUE(Shown(gem));
    EXPECT_FALSE(Shown(gemGray));
    EXPECT_EQ(Text(ESGemBtnSystem::View(*gem)->ESTextWithShadow()), GemText("1.23M"));
    UIButtonGroupHelper::SetGemBtnActive(gem, gemGray, false, 5);
    EXPECT_FALSE(Shown(gem));
    EXPECT_TRUE(Shown(gemGray));
    EXPECT_EQ(ESGemGrayBtnSystem::View(*gemGray)->E_GemTextText()->Text(), GemText("5"));
    // A missing pay button does not stop the helper from hiding its twin.
    UIButtonGroupHelper::SetGemBtnActive(nullptr, gemGray, true, 5);
    EXPECT_FALSE(Shown(gemGray));
}

} // namespace
