// The text renderer's settings text: what each line sets, what a bad line reports (and that the
// good lines around it still count), and how the sizes bound a label's pixel size.
#include "platform/TextRendererSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Platform::TextRendererSettings;

namespace {

TEST(TextRendererSettingsTest, EachLineSetsItsPart) {
    std::vector<std::string> errors;
    // One text covers the awkward shapes: a comment line, a CRLF ending, an empty line, spaces
    // around a line, max given before min, and a last line without a newline. The font path holds
    // a space, so the value has to run to the end of the line, less the carriage return.
    const TextRendererSettings s = TextRendererSettings::Parse("# heading\n"
                                                               "font /fonts/A Font.ttf\r\n"
                                                               "\n"
                                                               "  sizes max=100 min=10  \n"
                                                               "sprite ui/sprites/T_钱\n"
                                                               "sprite ui/sprites/T_时间",
                                                               errors);
    // The message operand is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(s.font, "/fonts/A Font.ttf");
    EXPECT_EQ(s.minPixels, 10);
    EXPECT_EQ(s.maxPixels, 100);
    EXPECT_EQ(s.sprites, (std::vector<std::string>{"ui/sprites/T_钱", "ui/sprites/T_时间"}));
}

TEST(TextRendererSettingsTest, ABadLineIsReportedAndTheOthersStillCount) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The min=300 row gives no max, so it is measured against the default of 240. In the row with
    // big=9, the min=8 read just before it must not be kept either.
    const std::vector<Case> cases = {
        {"colour red", "line 2: an unknown keyword colour (font, sizes or sprite)"},
        {"font", "line 2: font without a value"},
        {"sprite", "line 2: sprite without a value"},
        {"sizes", "line 2: sizes without min= or max="},
        {"sizes min=ten", "line 2: a size that is not key=pixels: min=ten"},
        {"sizes min=0", "line 2: a size that is not key=pixels: min=0"},
        {"sizes min=8 big=9", "line 2: an unknown size big (min or max)"},
        {"sizes min=300", "line 2: min=300 above max=240"},
        {"font /b.ttf", "line 2: a second font"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const std::string text = std::string("font /a.ttf\n") + c.line + "\nsprite ui/sprites/T_钱\n";
        const TextRendererSettings s = TextRendererSettings::Parse(text, errors);
        // Comparing the whole vector also proves that one bad line gives exactly one error.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.line;
        EXPECT_EQ(s.font, "/a.ttf") << c.line;
        EXPECT_EQ(s.sprites.size(), 1u) << c.line;
        // A sizes line that does not read changes neither size.
        EXPECT_EQ(s.minPixels, TextRendererSettings::DefaultMinPixels) << c.line;
        EXPECT_EQ(s.maxPixels, TextRendererSettings::DefaultMaxPixels) << c.line;
    }
}

TEST(TextRendererSettingsTest, TheSizesBoundTheDrawnPixelSize) {
    TextRendererSettings s;
    s.minPixels = 10;
    s.maxPixels = 100;
    // Sizes round to the nearest pixel, halves up, and stay within 10 to 100: 36.5 gives 37 and
    // 100.4 gives 100. NaN compares false with everything and has no defined conversion to int, so
    // it must end at the minimum.
    const std::vector<std::pair<float, int>> cases = {{36.4f, 36}, {36.5f, 37}, {9.6f, 10}, {2, 10}, {-5, 10},
                                                      {100, 100}, {100.4f, 100}, {1e9f, 100}, {std::nanf(""), 10}};
    for (auto [size, pixels] : cases) EXPECT_EQ(s.ClampPixels(size), pixels) << size;
}

TEST(TextRendererSettingsTest, InstallingReplacesTheSettingsAndCountsTheChange) {
    // The installed settings are shared by the whole process, so the test clears them first rather
    // than rely on what ran before.
    TextRendererSettings::Clear();
    EXPECT_EQ(TextRendererSettings::Installed(), nullptr);
    // Only growth is checked, because the counter may already have moved before this test.
    const uint64_t before = TextRendererSettings::Generation();
    TextRendererSettings s;
    s.font = "/a.ttf";
    TextRendererSettings::Install(s);
    ASSERT_NE(TextRendererSettings::Installed(), nullptr);
    EXPECT_EQ(TextRendererSettings::Installed()->font, "/a.ttf");
    EXPECT_GT(TextRendererSettings::Generation(), before);
    TextRendererSettings::Clear();
    EXPECT_EQ(TextRendererSettings::Installed(), nullptr);
}

} // namespace
