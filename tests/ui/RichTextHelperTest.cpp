/*
 * Checks the text helpers on a booted headless game, comparing exact strings. The formatting
 * functions are called directly with a value that is already text. The localised setters are tried
 * on two labels, one with a RichTextL10NBehaviour on its node and one without, to show what is
 * remembered across a language change. Language changes are made through the L10NEvent instance,
 * and labels are read right after the call with no frame run in between.
 */
#include "core/TimeScaleComponent.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "support/HeadlessGame.h"
#include "tables/L10NEvent.h"
#include "tables/NumberUnitConversion.h"
#include "tables/RichTextL10NBehaviour.h"
#include "ui/RichTextHelper.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;
using Platform::TextLabel;

namespace {

class RichTextHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT here ends SetUp and skips the test body, so no test runs on a game that failed
        // to boot.
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);
    }
    // The binding sits on the same node as the label, which is where the tests look it up. Without
    // it the label has nowhere to keep a key or arguments.
    TextLabel* Label(const char* name, bool bound) {
        Platform::Node* node = game.Host().CreateNode(name);
        auto* label = node->AddComponent<TextLabel>();
        if (bound) node->AddComponent<RichTextL10NBehaviour>();
        return label;
    }
    static void Language(int language) { L10NEventSystem::ChangeLanguage(*L10NEvent::Instance, language); }

    TestSupport::HeadlessGame game;
};

TEST_F(RichTextHelperTest, SpriteTagFormats) {
    // The table holds plain function pointers, so a function listed here must take one const
    // string reference and return a string.
    struct Row {
        std::string (*fn)(const std::string&);
        const char* expected;
    };
    const Row rows[] = {
        {&RichTextHelper::GetMoneyFormat, "$1.23K "},
        {&RichTextHelper::GetMoneyFormat2, "<sprite name=T_钱> 1.23K "},
        {&RichTextHelper::GetAdMoneyFormat, "<sprite name=T_钱> 1.23K "},
        {&RichTextHelper::GetGemFormat, "<sprite name=T_赛币> 1.23K "},
        {&RichTextHelper::GetGasFormat, "<sprite name=T_汽油> 1.23K "},
        {&RichTextHelper::GetAdFormat, "<sprite name=T_广告> 1.23K "},
        {&RichTextHelper::GetTimeFormat, "<sprite name=T_时间> 1.23K "},
        {&RichTextHelper::GetPercentFormat, "1.23K %"},
        {&RichTextHelper::GetPerSecondFormat, "1.23K /s"},
        {&RichTextHelper::GetLevelFormat, "Lv.1.23K"},
        {&RichTextHelper::GetCountDownFormat, "1.23K min"},
    };
    // 1234 over the step of 1000 is 1.234, shown as 1.23K. It is asserted first because every
    // expected text in the table contains it.
    const std::string amount = NumberUnitConversion::ToUnit(1234, 1000, 3);
    ASSERT_EQ(amount, "1.23K");
    for (const Row& row : rows) EXPECT_EQ(row.fn(amount), row.expected);
    EXPECT_EQ(RichTextHelper::GetSlashFormat("3", "5"), "3 / 5");
    EXPECT_EQ(RichTextHelper::GetSpeedFormat("120"), "120 km/h");
    // Braces in the value are text, not placeholders.
    EXPECT_EQ(RichTextHelper::GetMoneyFormat("{0}"), "${0} ");
}

TEST_F(RichTextHelperTest, SetTextL10NStoresArgumentsForTheNextLanguage) {
    TextLabel* bound = Label("Bound", true);
    TextLabel* plain = Label("Plain", false);
    auto* binding = bound->GetNode().GetComponent<RichTextL10NBehaviour>();
    // Both labels show their text at once, but only the bound one keeps the key and the argument
    // 120 for later.
    RichTextHelper::SetTextL10N(bound, "字体格式/分数", {120});
    RichTextHelper::SetTextL10N(plain, "字体格式/分数", {7});
    EXPECT_EQ(bound->Text(), "Score 120");
    EXPECT_EQ(plain->Text(), "Score 7");
    EXPECT_EQ(binding->key, "字体格式/分数");
    Language(Platform::SystemLanguage::ChineseSimplified);
    // The new text is built from the stored key and argument: the Chinese row with 120 filled in.
    EXPECT_EQ(bound->Text(), "分数 120");
    EXPECT_EQ(plain->Text(), "Score 7"); // unbound: stays

    // Without arguments the stored ones stay for the next change; the text itself is unformatted.
    RichTextHelper::SetTextL10N(bound, "字体格式/分数");
    EXPECT_EQ(bound->Text(), "分数 {0}");
    Language(Platform::SystemLanguage::English);
    EXPECT_EQ(bound->Text(), "Score 120");

    // An empty key changes nothing, neither the label nor its binding.
    RichTextHelper::SetTextL10N(bound, "", {999});
    EXPECT_EQ(bound->Text(), "Score 120");
    EXPECT_EQ(binding->key, "字体格式/分数");
    // The size is asserted before the element is read, so an empty list fails the test instead of
    // indexing past its end. The 999 passed with the empty key must not have replaced 120.
    ASSERT_EQ(binding->_obj.size(), 1u);
    EXPECT_EQ(binding->_obj[0].Text(), "120");
    // A key missing from the table shows nothing.
    RichTextHelper::SetTextL10N(plain, "No/Such/Key", {1});
    EXPECT_EQ(plain->Text(), "");
}

TEST_F(RichTextHelperTest, SetTextByKeyUsesTheBindingAndLeavesUnboundLabels) {
    TextLabel* bound = Label("Bound", true);
    TextLabel* plain = Label("Plain", false);
    RichTextHelper::SetTextL10N(bound, "字体格式/速度", {80});
    // Only arguments are passed; the key is the one SetTextL10N left in the binding, so 95 goes
    // into the speed row.
    RichTextHelper::SetTextByKey(bound, {95});
    EXPECT_EQ(bound->Text(), "95 km/h");
    Language(Platform::SystemLanguage::ChineseSimplified);
    // This row reads the same in both languages, so the number is what matters: a redraw from the
    // old argument would show 80 km/h.
    EXPECT_EQ(bound->Text(), "95 km/h");

    plain->SetText("kept");
    // Created just before the two failing calls, so the expected count is one error for the
    // unbound label and one for the null label.
    Platform::LogCapture log;
    RichTextHelper::SetTextByKey(plain, {1});
    RichTextHelper::SetTextByKey(nullptr, {1});
    EXPECT_EQ(plain->Text(), "kept");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
}

} // namespace
