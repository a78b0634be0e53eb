/*
 * Pins down the byte format of the tables: compact ints and longs whose first byte tells their
 * length, fixed-width floats and bools, and texts and lists led by a count. The reader tests feed
 * bytes written by hand and mostly check the position along with the value, because the next read
 * starts where the last one ended. Short reads must throw and leave the position alone. The writer
 * tests compare exact bytes, so a change of the format shows here even if reader and writer still
 * agree with each other.
 */
#include "tables/TableByteReader.h"
#include "tables/TableByteWriter.h"
#include "tables/TableErrors.h"
#include "tables/rows/ItemRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

struct IntCase {
    Bytes bytes;
    int32_t value;
};

TEST(TableByteReader, CompactIntForms) {
    // The leading one bits of the first byte give the number of bytes that follow, and the rest is
    // the value with its high part first. 0xC0 0x40 0x00 has two leading ones, so two bytes
    // follow: 0x4000 is 16384. After 0xF0 come four whole bytes, which is how negative values fit.
    const IntCase cases[] = {
        {{0x00}, 0},
        {{0x7F}, 127},
        {{0x80, 0x80}, 128},
        {{0xBF, 0xFF}, 16383},
        {{0xC0, 0x40, 0x00}, 16384},
        {{0xDF, 0xFF, 0xFF}, (1 << 21) - 1},
        {{0xE0, 0x20, 0x00, 0x00}, 1 << 21},
        {{0xEF, 0xFF, 0xFF, 0xFF}, (1 << 28) - 1},
        {{0xF0, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0xF5, 0x00, 0x00, 0x00, 0x05}, 5}, // the low bits of the first byte are ignored
        {{0xF0, 0x80, 0x00, 0x00, 0x00}, std::numeric_limits<int32_t>::min()},
        {{0x80, 0x05}, 5},       // a longer form of a small value
        {{0xC0, 0x00, 0x05}, 5},
    };
    for (const auto& c : cases) {
        TableByteReader r(c.bytes);
        // The cast prints the byte as a number, as a uint8_t would come out as a character.
        EXPECT_EQ(r.ReadInt(), c.value) << "first byte " << int(c.bytes[0]);
        EXPECT_EQ(r.Position(), c.bytes.size());
    }
}

struct LongCase {
    Bytes bytes;
    int64_t value;
};

TEST(TableByteReader, CompactLongForms) {
    // Unlike the int form, the low bits after 0xF0 count here: 0xF7 adds three bits to four bytes,
    // 35 in all. 0xFE is followed by seven bytes and 0xFF by eight whole ones.
    const LongCase cases[] = {
        {{0x7F}, 127},
        {{0xBF, 0xFF}, 16383},
        {{0xEF, 0xFF, 0xFF, 0xFF}, (1 << 28) - 1},
        {{0xF7, 0xFF, 0xFF, 0xFF, 0xFF}, (int64_t{1} << 35) - 1},
        {{0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, (int64_t{1} << 42) - 1},
        {{0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, (int64_t{1} << 49) - 1},
        {{0xFE, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, 0x01020304050607},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        TableByteReader r(c.bytes);
        EXPECT_EQ(r.ReadLong(), c.value) << "first byte " << int(c.bytes[0]);
        EXPECT_EQ(r.Position(), c.bytes.size());
    }
}

TEST(TableByteReader, ShortReadFailsWithoutMoving) {
    // Each case starts after one good byte, so an unchanged position is not just "still at 0".
    const Bytes cases[] = {
        {0x01, 0xE3, 0x00, 0x00},                    // int form of 4 bytes, 3 there
        {0x01, 0xF0, 0x00},                          // int form of 5 bytes
        {0x01},                                      // nothing left at all
    };
    for (const Bytes& bytes : cases) {
        TableByteReader r(bytes);
        ASSERT_EQ(r.ReadInt(), 1);
        EXPECT_THROW(r.ReadInt(), TableFormatError);
        // The first byte of the failed value is not consumed either, so the reader still stands in
        // front of it.
        EXPECT_EQ(r.Position(), 1u);
    }
    const Bytes longBytes{0x01, 0xFE, 0x00, 0x00};
    TableByteReader l(longBytes);
    l.ReadInt();
    EXPECT_THROW(l.ReadLong(), TableFormatError);
    EXPECT_EQ(l.Position(), 1u);

    const Bytes floatBytes{0x01, 0x00, 0x00, 0x80};
    TableByteReader f(floatBytes);
    f.ReadInt();
    EXPECT_THROW(f.ReadFloat(), TableFormatError);
    // Needs twelve bytes where three are left. The position check below covers both failures.
    EXPECT_THROW(f.ReadVector3(), TableFormatError);
    EXPECT_EQ(f.Position(), 1u);

    const Bytes textBytes{0x01, 0x05, 'a', 'b'}; // five bytes promised, two there
    TableByteReader t(textBytes);
    t.ReadInt();
    EXPECT_THROW(t.ReadString(), TableFormatError);
    // The count itself was readable, yet the position goes back in front of it.
    EXPECT_EQ(t.Position(), 1u);
}

TEST(TableByteReader, FixedWidthValues) {
    // Floats are stored low byte first, unlike the compact ints: 00 00 80 3F is 1.0. Then come two
    // bools of one byte each and three floats for the vector.
    const Bytes bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0xBF};
    TableByteReader r(bytes);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool()); // any non-zero byte is true
    EXPECT_EQ(r.ReadVector3(), (Vector3{2.0f, 3.0f, -1.0f}));
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(TableByteReader, Strings) {
    const Bytes bytes{0x00, 0x03, 'a', 'b', 'c', 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0xC3, 0xA9};
    TableByteReader r(bytes);
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.Position(), 1u);
    EXPECT_EQ(r.ReadString(), "abc");
    EXPECT_EQ(r.ReadString(), ""); // a negative count is the empty text and consumes only the count
    // 1 byte for the empty text, 4 for "abc" and 5 for the negative count.
    EXPECT_EQ(r.Position(), 10u);
    // The count is in bytes, not characters: these two form one letter in UTF-8.
    EXPECT_EQ(r.ReadString(), "\xC3\xA9");
}

TEST(TableByteReader, TextIntoAStringReplacesItOrLeavesItAlone) {
    // The rows read their text into strings that already hold something: it must never be kept.
    const Bytes bytes{0x03, 'a', 'b', 'c', 0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 'x'};
    TableByteReader r(bytes);
    std::string text(40, '#'); // past the room a string keeps inside itself
    r.ReadString(text);
    EXPECT_EQ(text, "abc");
    text = "left over";
    r.ReadString(text);
    EXPECT_EQ(text, "");
    text = "left over";
    r.ReadString(text); // a negative count
    EXPECT_EQ(text, "");
    EXPECT_EQ(r.Position(), 10u);
    text = "kept";
    // A failed read must leave the string as untouched as the position.
    EXPECT_THROW(r.ReadString(text), TableFormatError); // five bytes promised, one there
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(r.Position(), 10u);
}

TEST(TableByteReader, ListCountIsLoweredToTheUnreadSize) {
    const Bytes bytes{0x64, 0x01, 0x02};
    TableByteReader r(bytes);
    // 0x64 claims 100 elements, but two bytes are unread. An element takes at least one byte, so
    // the lowered count still has room for all that can follow, and a wrong count cannot make a
    // huge list.
    EXPECT_EQ(r.ReadSize(), 2);

    // Through a row: Id 1, then a list that claims 100 elements with two bytes left.
    const Bytes row{0x01, 0x64, 0x05, 0x06};
    TableByteReader rr(row);
    DocFeature feature = DocFeature::DeserializeDocFeature(rr);
    EXPECT_EQ(feature.Id, 1);
    EXPECT_EQ(feature.Params, (std::vector<int32_t>{5, 6}));
}

TEST(TableByteReader, NegativeListCountFails) {
    // Id 1, then a list count of -2 in the five-byte form. For a text a negative count means
    // empty, but for a list it is an error.
    const Bytes bytes{0x01, 0xF0, 0xFF, 0xFF, 0xFF, 0xFE};
    TableByteReader r(bytes);
    EXPECT_THROW(DocFeature::Deserialize(r), TableFormatError);
}

TEST(TableByteWriter, WritesTheShortestForm) {
    // The values sit on both sides of the length limits: 127 is the last with one byte and 128 the
    // first with two. Negative ints have no short form and take all five bytes.
    const IntCase ints[] = {
        {{0x00}, 0},
        {{0x7F}, 127},
        {{0x80, 0x80}, 128},
        {{0xBF, 0xFF}, 16383},
        {{0xC0, 0x40, 0x00}, 16384},
        {{0xE0, 0x20, 0x00, 0x00}, 1 << 21},
        {{0xF0, 0x10, 0x00, 0x00, 0x00}, 1 << 28},
        {{0xF0, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
    };
    for (const auto& c : ints) {
        TableByteWriter w;
        w.WriteInt(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.value;
    }
    // Each power of two here is the first value that needs its length: (1 << 35) - 1 still fits in
    // five bytes, 1 << 35 takes six.
    const LongCase longs[] = {
        {{0x7F}, 127},
        {{0xEF, 0xFF, 0xFF, 0xFF}, (1 << 28) - 1},
        {{0xF0, 0x10, 0x00, 0x00, 0x00}, 1 << 28},
        {{0xF7, 0xFF, 0xFF, 0xFF, 0xFF}, (int64_t{1} << 35) - 1},
        {{0xF8, 0x08, 0x00, 0x00, 0x00, 0x00}, int64_t{1} << 35},
        {{0xFC, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}, int64_t{1} << 42},
        {{0xFE, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, int64_t{1} << 49},
        {{0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, int64_t{1} << 56},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
    };
    for (const auto& c : longs) {
        TableByteWriter w;
        w.WriteLong(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.value;
        // Reading the bytes back ties the two classes together on the same values.
        TableByteReader r(w.Bytes());
        EXPECT_EQ(r.ReadLong(), c.value);
    }
}

} // namespace
