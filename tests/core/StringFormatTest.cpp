/*
 * Pins down how numbers become text and how that text is put into templates with numbered braces.
 * The number tests cover a rounded form for display and a shortest form that reads back as the
 * same value, plus a decimal separator held as shared state. The template tests run their tables
 * through two entry points: TryFormat reports bad input in its result, while Format throws.
 * Numbers given as arguments keep the point whatever the shared separator is.
 */
#include "core/NumberFormat.h"
#include "core/StringFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace Quarvel;

namespace {

TEST(NumberFormat, DoublesKeepFifteenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding comes before the choice of notation. 0.1 + 0.2 is stored as 0.30000000000000004,
    // which at fifteen digits is 0.3. 123456789012345 has fifteen digits and stays plain, while
    // 1e15 needs sixteen and switches to an exponent. On the small side 0.0001 is still plain and
    // 0.00001 is not. Exponents carry a sign and at least two digits.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {1000, "1000"},
        {-5000, "-5000"},
        {1.23, "1.23"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {-2.5e-7, "-2.5E-07"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {999.9999999999999, "1000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::ToText(c.value), c.text) << c.text;
}

TEST(NumberFormat, FloatsKeepSevenDigitsAndSeparatorsCanChange) {
    EXPECT_EQ(NumberFormat::ToText(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::ToText(1.5f), "1.5");
    // The separator replaces only the decimal point, so a value without a fraction, such as 1000,
    // shows none.
    EXPECT_EQ(NumberFormat::ToText(1234.5, ","), "1234,5");
    EXPECT_EQ(NumberFormat::ToText(1.5e-6, ","), "1,5E-06");
    EXPECT_EQ(NumberFormat::ToText(1000.0, ","), "1000");
}

TEST(NumberFormat, ShortestTextsReadBackAsTheSameValue) {
    using D = std::numeric_limits<double>;
    using F = std::numeric_limits<float>;
    // Unlike ToText, this form keeps the sign of negative zero and writes a lower-case exponent.
    // The 0.1f row is widened to double first, so it shows the digits the float really holds.
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},       {-0.0, "-0"},     {1500, "1500"},  {1e16, "1e+16"}, {1.5e-6, "1.5e-06"},
        {D::max(), "1.7976931348623157e+308"}, {D::denorm_min(), "5e-324"}, {0.1f, "0.10000000149011612"},
        {D::infinity(), "inf"}, {-D::infinity(), "-inf"}, {D::quiet_NaN(), "nan"}};
    for (auto [value, text] : doubles) EXPECT_EQ(NumberFormat::ToShortestText(value), text) << text;
    const std::pair<float, const char*> floats[] = {{0.1f, "0.1"},          {-0.0f, "-0"},
                                                    {F::max(), "3.4028235e+38"}, {F::denorm_min(), "1e-45"},
                                                    {-F::infinity(), "-inf"}, {F::quiet_NaN(), "nan"}};
    for (auto [value, text] : floats) EXPECT_EQ(NumberFormat::ToShortestText(value), text) << text;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; the literal is already rounded to
    // 9007199254740992 before the call, and that stored value is what must come back.
    for (double value : {1.0 / 3, -123456.789, 2.2250738585072014e-308, 9007199254740993.0})
        EXPECT_EQ(std::stod(NumberFormat::ToShortestText(value)), value) << value;
    EXPECT_EQ(std::stof(NumberFormat::ToShortestText(1.0f / 3)), 1.0f / 3);
}

TEST(NumberFormat, TheDeviceSeparatorIsUsedOnlyWhereAsked) {
    EXPECT_EQ(NumberFormat::CurrentDecimalSeparator(), ".");
    NumberFormat::SetCurrentDecimalSeparator(",");
    EXPECT_EQ(NumberFormat::ToCurrentText(1.23), "1,23");
    EXPECT_EQ(NumberFormat::ToText(1.23), "1.23");
    EXPECT_EQ(FormatArg(1.23).Text(), "1.23");
    // A refused separator leaves the former one in force, as the next line checks.
    EXPECT_THROW(NumberFormat::SetCurrentDecimalSeparator(""), std::invalid_argument);
    EXPECT_EQ(NumberFormat::CurrentDecimalSeparator(), ",");
    // The setting outlives this test, so it is put back; the first check above relies on starting
    // with a point.
    NumberFormat::SetCurrentDecimalSeparator(".");
}

TEST(NumberFormat, RoundsHalvesToEven) {
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Anything off the tie goes to
    // the nearest, so 1.5001 gives 2.
    const std::pair<double, double> cases[] = {{2.5, 2},    {3.5, 4},   {-1.5, -2}, {-2.5, -2}, {0.5, 0},
                                               {1.4999, 1}, {1.5001, 2}, {998.5, 998}, {999.5, 1000}, {-3.7, -4}};
    for (auto [value, rounded] : cases) EXPECT_EQ(NumberFormat::RoundHalfEven(value), rounded) << value;
    // NaN is not equal to itself, so it cannot be a row in the table above.
    EXPECT_TRUE(std::isnan(NumberFormat::RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(StringFormat, PlaceholdersAndEscapes) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* text;
    };
    // Doubled braces are taken in pairs from the left. In "{{{0}}}" the first two give "{", then
    // "{0}" gives 7, and the last two give "}". Arguments may be repeated, reordered or left
    // unused.
    const Case cases[] = {
        {"Income +{0}%", {5}, "Income +5%"},
        {"{1} before {0}, {1} again", {"a", "b"}, "b before a, b again"},
        {"{{0}}", {5}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"}} and {{", {}, "} and {"},
        {"no placeholder", {1, 2}, "no placeholder"},
        {"{0}{0}", {"x"}, "xx"},
        {"{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten"},
        {"", {1}, ""},
        {"{0}", {std::string("利润 {1}")}, "利润 {1}"}, // an argument's braces are not formatted again
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringFormat::Format(c.format, c.args), c.text) << c.format;
        FormatResult result = StringFormat::TryFormat(c.format, c.args);
        EXPECT_TRUE(result.wellFormed) << c.format;
        EXPECT_EQ(result.text, c.text) << c.format;
    }
}

TEST(StringFormat, MalformedPlaceholdersStayAsWritten) {
    struct Case {
        const char* format;
        const char* text;
        // Offset in the format string of the first fault. In "{0}}" the placeholder ends at offset
        // 2, so the lone brace is at 3.
        size_t faultAt;
    };
    const std::vector<FormatArg> oneArg{5};
    // A fault does not stop the work: the bad piece is copied as written and later valid
    // placeholders are still filled. The twenty-digit index is too large for 64 bits and must
    // count as malformed rather than wrap round to a valid index.
    const Case cases[] = {
        {"{1} of {0}", "{1} of 5", 0},  // index beyond the arguments
        {"a { b {0}", "a { b 5", 2},     // '{' without its '}'
        {"{0} }", "5 }", 4},             // '}' without its '{'
        {"{0}}", "5}", 3},
        {"tail {", "tail {", 5},
        {"{name} {0}", "{name} 5", 0},
        {"{0:N2}", "{0:N2}", 0},          // format parts are not supported
        {"{ 0}", "{ 0}", 0},
        {"{-1}", "{-1}", 0},
        {"{}", "{}", 0},
        {"{99999999999999999999}", "{99999999999999999999}", 0},
        {"{{0} {0}", "{0} 5", 3},          // "{{" escapes; the '}' after "0" is then alone
    };
    for (const Case& c : cases) {
        FormatResult result = StringFormat::TryFormat(c.format, oneArg);
        EXPECT_FALSE(result.wellFormed) << c.format;
        EXPECT_EQ(result.text, c.text) << c.format;
        try {
            StringFormat::Format(c.format, oneArg);
            // Reached only when Format did not throw; it records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << "no FormatError for " << c.format;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.Position, c.faultAt) << c.format;
            EXPECT_NE(std::string(e.what()).find(c.format), std::string::npos) << e.what();
        }
    }
}

TEST(StringFormat, ArgumentsTakeTheTextOfTheirKind) {
    // 9007199254740993 would lose its last digit if 64-bit integers passed through a double.
    EXPECT_EQ(StringFormat::Format("{0} {1} {2} {3} {4} {5}",
                                   {1.5, true, int64_t{9007199254740993}, -3, 0.1f, std::string_view("sv")}),
              "1.5 True 9007199254740993 -3 0.1 sv");
    const char* nothing = nullptr;
    EXPECT_EQ(StringFormat::Format("[{0}]", {nothing}), "[]");
}

} // namespace
