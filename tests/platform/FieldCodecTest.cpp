#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Platform;

struct FloatsCase {
    std::string text;
    int min, max;
    bool ok;
    int count;
    std::vector<float> values; // the leading values read, also when a later one fails
};

TEST(FieldCodec, ReadsAListOfNumbersOrSaysWhyNot) {
    const std::vector<FloatsCase> cases = {
        {"1,2,3", 3, 3, true, 3, {1, 2, 3}},
        {"+1.5,-2e1", 2, 4, true, 2, {1.5f, -20}},
        {"0.25", 1, 1, true, 1, {0.25f}},
        {"1,2", 3, 4, false, 2, {}},         // too few
        {"1,2,3,4,5", 2, 4, false, 5, {}},   // too many
        {"1,,3", 3, 3, false, 3, {1}},       // an empty part
        {"1,2,", 3, 3, false, 3, {1, 2}},    // a trailing comma
        {",1", 2, 2, false, 2, {}},
        {"", 1, 1, false, 1, {}},
        {"1, 2", 2, 2, false, 2, {1}},       // no spaces
        {"1,2x", 2, 2, false, 2, {1}},
        {"1,+", 2, 2, false, 2, {1}},
    };
    for (const FloatsCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        float out[8] = {};
        int count = -1;
        EXPECT_EQ(fieldcodec::ParseFloats(c.text, out, c.min, c.max, count), c.ok);
        EXPECT_EQ(count, c.count);
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.values[i]) << "value " << i;
    }
}

// Whole numbers may be read on a shorter path: it must give the very float the decimal reading
// gives, sign of zero and rounding past 24 bits included.
TEST(FieldCodec, WholeNumbersReadAsTheirDecimalReading) {
    float out[3] = {};
    int count = 0;
    ASSERT_TRUE(fieldcodec::ParseFloats("-0,+0,0", out, 3, 3, count));
    EXPECT_TRUE(std::signbit(out[0]));
    EXPECT_FALSE(std::signbit(out[1]));
    EXPECT_FALSE(std::signbit(out[2]));
    ASSERT_TRUE(fieldcodec::ParseFloats("16777216,16777217,-16777219", out, 3, 3, count));
    EXPECT_EQ(out[0], 16777216.0f);
    EXPECT_EQ(out[1], 16777216.0f); // ties to even
    EXPECT_EQ(out[2], -16777220.0f);
    ASSERT_TRUE(fieldcodec::ParseFloats("007,-12,123456789012345678901234", out, 3, 3, count));
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[1], -12.0f);
    EXPECT_EQ(out[2], 123456789012345678901234.0f);
}

// Short decimals are read on a path of their own: every one must give the very float the
// library's reading of the double gives (a double rounded to a float, not the nearest float).
TEST(FieldCodec, ShortDecimalsReadAsTheLibraryReadsThem) {
    std::mt19937_64 random(7);
    auto reference = [](const std::string& text) {
        double d = 0;
        const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
        std::from_chars(begin, text.data() + text.size(), d);
        return static_cast<float>(d);
    };
    std::vector<std::string> texts{"0.5", "-0.0", "+.5", "5.", "-.25", "123456789012345", "0.000000000000001",
                                   "999999999999999", "0.1", "16777217", "-16777219", "3.4028235677973366e38"};
    for (int i = 0; i < 20000; ++i) {
        const size_t digits = 1 + random() % 15;
        std::string number;
        for (size_t d = 0; d < digits; ++d) number.push_back(static_cast<char>('0' + random() % 10));
        const size_t point = random() % (digits + 1);
        std::string text(random() % 2 ? "-" : "");
        text.append(number, 0, point).append(".").append(number, point);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        float out[1] = {};
        int count = 0;
        ASSERT_TRUE(fieldcodec::ParseFloats(text, out, 1, 1, count)) << text;
        const float want = reference(text);
        ASSERT_EQ(std::memcmp(&out[0], &want, sizeof want), 0) << text << ": " << out[0] << " against " << want;
    }
    for (const char* bad : {".", "-", "+-5", "1.2.3", "1,", "0x10", "--1", "1 2"}) {
        float out[2] = {};
        int count = 0;
        const bool library = [&] {
            double d;
            std::string_view t = bad;
            if (!t.empty() && t[0] == '+') t.remove_prefix(1);
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
            return ec == std::errc() && ptr == t.data() + t.size() && !t.empty();
        }();
        EXPECT_EQ(fieldcodec::ParseFloats(bad, out, 1, 1, count), library) << bad;
    }
}

} // namespace

namespace {

// The clone map is an open table: it must find every original whether it was sized up front or
// grew while it was filled, and answer nullptr for anything that is not in the copied tree.
TEST(CloneMapTest, FindsEveryOriginalSizedOrGrowing) {
    std::vector<std::unique_ptr<Platform::Node>> originals, copies;
    for (int i = 0; i < 300; ++i) {
        originals.push_back(Platform::Node::CreateDetached("O"));
        copies.push_back(Platform::Node::CreateDetached("C"));
    }
    std::unique_ptr<Platform::Node> stranger = Platform::Node::CreateDetached("S");
    for (size_t reserved : {size_t{0}, size_t{7}, originals.size()}) {
        SCOPED_TRACE(reserved);
        Platform::CloneMap map;
        EXPECT_EQ(map.Find(originals[0].get()), nullptr);
        if (reserved > 0) map.Reserve(reserved);
        for (size_t i = 0; i < originals.size(); ++i) map.Add(originals[i].get(), copies[i].get());
        EXPECT_EQ(map.Size(), originals.size());
        for (size_t i = 0; i < originals.size(); ++i) ASSERT_EQ(map.Find(originals[i].get()), copies[i].get()) << i;
        EXPECT_EQ(map.Find(stranger.get()), nullptr);
        EXPECT_EQ(map.Find(copies[0].get()), nullptr);
        EXPECT_EQ(map.Find(nullptr), nullptr);
    }
}

} // namespace
