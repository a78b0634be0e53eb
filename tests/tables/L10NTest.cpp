/*
 * Checks the lookup of texts by key: which column a language number reads, how keys and texts are
 * cleaned up, how arguments are filled in and how a language change reaches its subscribers. The
 * fixture tests go through the loaded config, where SwitchLanguage sets the current language and
 * GetValue reads it; the others pass a table directly or check what happens without a core. The
 * test rows hold their column's name in place of "@", so a result such as "FR 5" shows which
 * column was read.
 */
#include "L10NTestSupport.h"

#include "platform/Host.h"
#include "platform/Log.h"
#include "tables/L10NHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace Quarvel;
using L10NTest::L10NCoreTest;

namespace {

// Each number of the language table with the column it reads; every other number reads English.
const std::pair<int32_t, const char*> kLanguageColumns[] = {
    {10, "EN"}, {14, "FR"}, {15, "DE"}, {20, "ID"}, {21, "IT"}, {22, "JA"}, {23, "KO"},  {28, "PT"},
    {30, "RU"}, {34, "ES"}, {36, "TH"}, {37, "TR"}, {39, "VI"}, {40, "CN"}, {41, "ZHTW"},
    // fallbacks: Chinese, Hungarian, neighbours of supported numbers, nonsense
    {6, "EN"},  {18, "EN"}, {0, "EN"},  {11, "EN"}, {42, "EN"}, {-1, "EN"}, {2147483647, "EN"},
};

TEST(L10NHelper, EachLanguageNumberSelectsItsColumn) {
    const std::vector<uint8_t> asset = L10NTest::L10NAsset();
    // The table is built straight from bytes and the language is passed to the lookup, so this
    // test needs no core.
    TableByteReader reader(asset);
    const TbL10N table(reader);
    for (const auto& [language, column] : kLanguageColumns) {
        EXPECT_EQ(L10NHelper::GetValue(table, language, "Text/Column"), column) << language;
        const std::string name = column;
        // Finds the column's member pointer by its name, to compare with the one GetColumn
        // returns: 14 must give the FR member.
        const auto expected = std::find_if(L10NTest::Columns().begin(), L10NTest::Columns().end(),
                                           [&name](const auto& c) { return c.second == name; });
        // Stops the test before the end iterator is dereferenced below.
        ASSERT_NE(expected, L10NTest::Columns().end());
        EXPECT_TRUE(L10NHelper::GetColumn(language) == expected->first) << language;
    }
}

TEST_F(L10NCoreTest, LookupFollowsTheCurrentLanguage) {
    for (auto [language, column] : kLanguageColumns) {
        TableConfigComponentSystem::SwitchLanguage(*config, language);
        EXPECT_EQ(L10NHelper::GetValue("Text/Column"), column) << language;
        // For 22 this expects "JA 5". Numbers without a column, such as 99 or -1, read English.
        EXPECT_EQ(L10NHelper::GetValueParam("Text/Count", {5}), std::string(column) + " 5") << language;
    }
}

TEST_F(L10NCoreTest, KeysAreTrimmedAndComparedExactly) {
    EXPECT_EQ(L10NHelper::GetValue("  Text/Column\t\r\n"), "EN");
    // Case and inner spaces count, so this is a different key. A key that is not found gives an
    // empty text and does not throw.
    EXPECT_EQ(L10NHelper::GetValue("text/column"), "");
    EXPECT_EQ(L10NHelper::GetValue("Text/ Column"), "");
    EXPECT_EQ(L10NHelper::GetValue("Missing/Key"), "");
    EXPECT_EQ(L10NHelper::GetValueParam("Missing/Key", {1, 2}), "");
    EXPECT_EQ(L10NHelper::GetValue(""), "");
}

TEST_F(L10NCoreTest, BackslashNBecomesALineBreakAndNothingElseChanges) {
    // The stored text holds a backslash and n after "one", a real line break after "two" and two
    // backslashes and n after "three". Each backslash directly before an n turns into a break
    // together with it, so one of the two backslashes stays, as does the lone one at the end.
    EXPECT_EQ(L10NHelper::GetValue("Text/Lines"), "one\ntwo\nthree \\\n four\\");
}

TEST_F(L10NCoreTest, ArgumentsFillPlaceholdersOnlyWhenGiven) {
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Count", {}), "EN {0}");
    // Without arguments the text is not formatted at all, so even the doubled braces stay. With an
    // argument, below, they shrink to single ones.
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Braces", {}), "EN {{literal}} {0}");
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Count", {5}), "EN 5");
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Pair", {"1.23K", 2.5}), "EN 1.23K of 2.5");
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Braces", {7}), "EN {literal} 7");
    const FormatArgs args{3, 4};
    EXPECT_EQ(L10NHelper::GetValueParam(" Text/Pair ", args), "EN 3 of 4");
}

TEST_F(L10NCoreTest, MalformedTextsShowAsWrittenWithOneWarningPerKey) {
    Platform::LogCapture log;
    // {0} takes the 5, while {1} has no argument and the lone brace closes nothing, so both stay
    // as written.
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Broken", {5}), "EN {1} 5 {");
    EXPECT_EQ(L10NHelper::GetValueParam(" Text/Broken", {6}), "EN {1} 6 {");
    TableConfigComponentSystem::SwitchLanguage(*config, 15);
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Broken", {7}), "DE {1} 7 {");
    // Three calls but one warning: the spaces around the key are trimmed before it is remembered,
    // and a new language does not make it a new key.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "\"Text/Broken\""), 1);

    EXPECT_EQ(L10NHelper::GetValueParam("Text/AlsoBroken", {1}), "DE {name}");
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "\"Text/AlsoBroken\""), 1);
    // Without arguments nothing is formatted, so nothing is wrong.
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Pair", {}), "DE {0} of {1}");
    // Too few arguments for a well-formed text.
    EXPECT_EQ(L10NHelper::GetValueParam("Text/Pair", {1}), "DE 1 of {1}");
    // One each for Text/Broken, Text/AlsoBroken and Text/Pair.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 3);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST(L10NHelperWithoutTables, LookupsFailClearly) {
    // The lookups below throw because no tables are loaded, so a component left over from another
    // test would make them pass for the wrong reason or fail.
    ASSERT_EQ(TableConfigComponent::Instance, nullptr);
    // Missing tables throw, whereas a missing key gives an empty text.
    EXPECT_THROW(L10NHelper::GetValue("Text/Column"), std::logic_error);
    EXPECT_THROW(L10NHelper::GetValueParam("Text/Count", {1}), std::logic_error);
}

TEST(L10NHelper, InitLanguageBySystemGivesASupportedNumber) {
    EXPECT_EQ(L10NHelper::InitLanguageBySystem(), 10) << "no host";
    Platform::Host host;
    // 6 becomes 40 here, although a table lookup with 6 reads English. Numbers without a column,
    // such as 18 or 11, become 10.
    const std::pair<int, int32_t> cases[] = {{6, 40},  {40, 40}, {41, 41}, {14, 14}, {15, 15}, {39, 39}, {10, 10},
                                             {18, 10}, {0, 10},  {11, 10}, {42, 10}, {-3, 10}};
    for (auto [system, language] : cases) {
        host.SetSystemLanguage(system);
        EXPECT_EQ(L10NHelper::InitLanguageBySystem(), language) << system;
    }
}

TEST_F(L10NCoreTest, ChangeLanguageSwitchesAndTellsSubscribersInOrder) {
    AddL10NEvent();
    ASSERT_EQ(L10NEvent::Instance, events);
    std::vector<std::string> calls;
    // Looks a text up inside the notice, which proves that the language is switched before the
    // subscribers are told.
    events->OnLanguageChanged.Add([&] { calls.push_back("first " + L10NHelper::GetValue("Text/Column")); });
    const uint64_t second = events->OnLanguageChanged.Add([&] { calls.push_back("second"); });
    events->OnLanguageChanged.Add([&] { calls.push_back("third"); });

    L10NEventSystem::ChangeLanguage(*events, 41);
    EXPECT_EQ(config->CurrentLanguageType, 41);
    EXPECT_EQ(calls, (std::vector<std::string>{"first ZHTW", "second", "third"}));

    // Add returned this number, and Remove takes it to find the entry.
    events->OnLanguageChanged.Remove(second);
    events->OnLanguageChanged.Remove(12345); // unknown: ignored
    calls.clear();
    // 99 is stored as it is, and the lookup then falls back to English.
    L10NEventSystem::ChangeLanguage(*events, 99); // not checked
    EXPECT_EQ(config->CurrentLanguageType, 99);
    EXPECT_EQ(calls, (std::vector<std::string>{"first EN", "third"}));
}

TEST_F(L10NCoreTest, SubscribersRemovedOrThrowingDoNotStopTheOthers) {
    AddL10NEvent();
    std::vector<std::string> calls;
    uint64_t later = 0;
    events->OnLanguageChanged.Add([&] {
        calls.push_back("remover");
        // Takes out an entry that the running notice has not reached yet, so it must not be called
        // any more. The one added on the next line is not called in this round either.
        events->OnLanguageChanged.Remove(later);
        events->OnLanguageChanged.Add([&] { calls.push_back("added meanwhile"); });
    });
    events->OnLanguageChanged.Add([&] {
        calls.push_back("thrower");
        throw std::runtime_error("label broke");
    });
    // Assigned after the first callback was added, which works because that callback captures
    // `later` by reference.
    later = events->OnLanguageChanged.Add([&] { calls.push_back("removed"); });
    events->OnLanguageChanged.Add([&] { calls.push_back("last"); });

    Platform::LogCapture log;
    L10NEventSystem::ChangeLanguage(*events, 15);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "thrower", "last"}));
    // The exception is caught around the single subscriber and logged with its message, so "last"
    // still runs.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "label broke"), 1);
}

TEST_F(L10NCoreTest, ChangeLanguageWithoutSubscribersOnlySwitches) {
    AddL10NEvent();
    L10NEventSystem::ChangeLanguage(*events, 22);
    EXPECT_EQ(L10NHelper::GetValue("Text/Column"), "JA");
}

TEST_F(L10NCoreTest, TheInstanceGoesWithTheEntity) {
    AddL10NEvent();
    // Gives Dispose something to clear, as the list would be empty anyway otherwise.
    events->OnLanguageChanged.Add([] {});
    events->Dispose();
    EXPECT_EQ(L10NEvent::Instance, nullptr);
    EXPECT_TRUE(events->OnLanguageChanged.Empty());
}

} // namespace
