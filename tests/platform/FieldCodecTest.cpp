#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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
