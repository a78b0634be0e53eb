// The byte layer of the save file, on plain structs (no entities needed).
#include "core/SaveMembers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace Quarvel;

namespace {
using Bytes = std::vector<uint8_t>;

template <class T>
Bytes Encode(const T& v) {
    SaveWriter w;
    SaveCodec<T>::Write(w, v);
    return w.Take();
}

template <class T>
T Decode(const Bytes& bytes, size_t* consumed = nullptr) {
    SaveReader r(bytes);
    T v{};
    SaveCodec<T>::Read(r, v);
    if (consumed) *consumed = r.Position();
    return v;
}

// Shaped like a class whose own members straddle the entity's (first own member between).
struct Shaped {
    std::unique_ptr<std::set<int32_t>> componentsDB;
    bool musicOn = true; // construction gives true; a short record must still zero it
    std::unique_ptr<std::set<int32_t>> childrenDB;
    int64_t Id = 0;
    bool soundOn = true;
    bool vibrationOn = true;
    int32_t languageType = 10;
    int32_t notSaved = 77;
    KIV_SAVED(9007, &Shaped::componentsDB, &Shaped::musicOn, &Shaped::childrenDB, &Shaped::Id, &Shaped::soundOn,
              &Shaped::vibrationOn, &Shaped::languageType)
};

struct Other {
    std::string name;
    KIV_SAVED(5, &Other::name)
};
struct SameTag {
    int32_t x = 0;
    KIV_SAVED(5, &SameTag::x)
};
struct ZeroTag {
    int32_t x = 0;
    KIV_SAVED(0, &ZeroTag::x)
};

Shaped ReadShaped(const Bytes& bytes) {
    SaveReader r(bytes);
    Shaped s;
    int count = SaveReadMemberCount(r, "Shaped", SaveMemberCount<Shaped>);
    SaveReadMembers(r, s, count);
    return s;
}
} // namespace

static_assert(SaveMemberCount<Shaped> == 7);
static_assert(SaveTagsUnique<Shaped, Other>());
static_assert(!SaveTagsUnique<Shaped, Other, SameTag>(), "a duplicate tag is rejected");
static_assert(!SaveTagsUnique<Shaped, ZeroTag>(), "tag 0 is rejected");
static_assert(!SaveDeclarationValid<ZeroTag>());

TEST(SaveFormat, StringsAndSetsGolden) {
    EXPECT_EQ(Encode(std::string()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Encode(std::string("abc")), (Bytes{0xFC, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0x61, 0x62, 0x63}));
    SaveWriter w;
    w.WriteNullString();
    EXPECT_EQ(w.Bytes(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));

    using Set = std::unique_ptr<std::set<int32_t>>;
    EXPECT_EQ(Encode(Set()), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Encode(std::make_unique<std::set<int32_t>>()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Decode<Set>({0xFF, 0xFF, 0xFF, 0xFF}), nullptr);
    Set empty = Decode<Set>({0, 0, 0, 0});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
    // A set of int32 is its elements back to back.
    EXPECT_EQ(Encode(std::set<int32_t>{1, 2}), (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(SaveFormat, TextForms) {
    // Non-ASCII: UTF-8 bytes with the UTF-16 unit count (a 4-byte sequence is two units).
    std::string text = "\xC3\xA9\xF0\x9F\x98\x80"; // U+00E9 U+1F600
    Bytes bytes = Encode(text);
    EXPECT_EQ(bytes, (Bytes{0xF9, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(Decode<std::string>(bytes), text);
    // The UTF-16 form is accepted on reading: 2 units "hi", then a surrogate pair.
    EXPECT_EQ(Decode<std::string>({2, 0, 0, 0, 'h', 0, 'i', 0}), "hi");
    EXPECT_EQ(Decode<std::string>({2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Decode<std::string>({1, 0, 0, 0, 0x3D, 0xD8}), "\xEF\xBF\xBD"); // lone surrogate
    EXPECT_EQ(Decode<std::string>({0xFF, 0xFF, 0xFF, 0xFF}), "");
}

TEST(SaveFormat, FixedMapEntriesArePadded) {
    std::map<int32_t, int64_t> numeric{{1003, 5}};
    Bytes expect{1, 0, 0, 0, 0xEB, 3, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Encode(numeric), expect);
    EXPECT_EQ(expect.size(), 20u); // count + one 16-byte entry
    std::map<int32_t, bool> flags{{7, true}};
    EXPECT_EQ(Encode(flags), (Bytes{1, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0}));

    // Padding carries nothing: a reader ignores whatever it holds.
    Bytes dirty{1, 0, 0, 0, 7, 0, 0, 0, 1, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ((Decode<std::map<int32_t, bool>>(dirty)), flags);
    EXPECT_EQ((Decode<std::map<int32_t, int64_t>>(expect)), numeric);

    // A map to a set: key, then the nested set with its own count.
    std::map<int32_t, std::set<int32_t>> nested{{4, {9}}};
    Bytes n = Encode(nested);
    EXPECT_EQ(n, (Bytes{1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0}));
    EXPECT_EQ((Decode<std::map<int32_t, std::set<int32_t>>>(n)), nested);
}

TEST(SaveFormat, Tags) {
    struct Case {
        int tag;
        Bytes bytes;
    };
    for (const Case& c : {Case{1, {1}}, Case{2, {2}}, Case{249, {249}}, Case{250, {0xFA, 0xFA, 0}},
                          Case{1001, {0xFA, 0xE9, 0x03}}, Case{9007, {0xFA, 0x2F, 0x23}}}) {
        SaveWriter w;
        w.WriteTag(c.tag);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.tag;
        SaveReader r(c.bytes);
        EXPECT_EQ(r.ReadTag(), c.tag);
    }
    for (uint8_t b : {251, 252, 253, 254, 255}) {
        Bytes one{b};
        SaveReader r(one);
        EXPECT_EQ(r.ReadTag(), -1) << int(b); // null
        EXPECT_EQ(r.Remaining(), 0u);
    }
    SaveWriter w;
    EXPECT_THROW(w.WriteTag(0), SaveFormatError);
}

TEST(SaveFormat, ShortRecordReadsZerosLongerFails) {
    Shaped s;
    s.componentsDB = std::make_unique<std::set<int32_t>>(std::set<int32_t>{3});
    s.Id = 0x1122334455667788;
    s.vibrationOn = false;
    s.languageType = 2;
    SaveWriter w;
    SaveWriteMembers(w, s);
    Bytes full = w.Take();
    ASSERT_EQ(full.size(), 1u + 8 + 1 + 4 + 8 + 1 + 1 + 4);
    EXPECT_EQ(full[0], 7);

    Shaped back = ReadShaped(full);
    EXPECT_EQ(*back.componentsDB, std::set<int32_t>{3});
    EXPECT_EQ(back.childrenDB, nullptr);
    EXPECT_EQ(back.Id, s.Id);
    EXPECT_TRUE(back.soundOn);
    EXPECT_FALSE(back.vibrationOn);
    EXPECT_EQ(back.languageType, 2);

    // Count 3: componentsDB, musicOn, childrenDB; the rest take zero values, not construction's.
    Bytes shortRecord{3, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    Shaped old = ReadShaped(shortRecord);
    EXPECT_TRUE(old.musicOn);
    EXPECT_EQ(old.Id, 0);
    EXPECT_FALSE(old.soundOn);
    EXPECT_FALSE(old.vibrationOn);
    EXPECT_EQ(old.languageType, 0);
    EXPECT_EQ(old.notSaved, 77); // unlisted fields keep what construction gave

    for (uint8_t count : {8, 249, 250, 254}) {
        Bytes longer = full;
        longer[0] = count;
        EXPECT_THROW(ReadShaped(longer), SaveFormatError) << int(count);
    }
    Bytes nullByte{0xFF};
    SaveReader nullRecord(nullByte);
    EXPECT_EQ(SaveReadMemberCount(nullRecord, "Shaped", 7), -1);
}

TEST(SaveFormat, HostileBytesFailCleanly) {
    // Every prefix of a valid record fails with a format error, never reads past the end.
    Shaped s;
    s.childrenDB = std::make_unique<std::set<int32_t>>(std::set<int32_t>{1, 2, 3});
    SaveWriter w;
    SaveWriteMembers(w, s);
    Bytes full = w.Take();
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
        EXPECT_THROW(ReadShaped(cut), SaveFormatError) << n;
    }

    using Set = std::unique_ptr<std::set<int32_t>>;
    using Map = std::map<int32_t, int64_t>;
    // Counts and lengths far beyond the data, including ones that overflow 32-bit products.
    EXPECT_THROW(Decode<Set>({0xFF, 0xFF, 0xFF, 0x7F}), SaveFormatError);
    EXPECT_THROW(Decode<Set>({0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4}), SaveFormatError); // 2^30 * 4
    EXPECT_THROW(Decode<Map>({0x00, 0x00, 0x00, 0x10}), SaveFormatError);             // 2^28 * 16
    EXPECT_THROW(Decode<Set>({0xFE, 0xFF, 0xFF, 0xFF}), SaveFormatError);             // -2
    EXPECT_THROW(Decode<std::string>({0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}), SaveFormatError); // ~INT32_MIN
    EXPECT_THROW(Decode<std::string>({0xFF, 0xFF, 0xFF, 0x7F}), SaveFormatError);    // 2^31-1 units
    EXPECT_THROW(Decode<std::string>({0xFC, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'a'}), SaveFormatError);

    // Entity nesting is capped the same way on both sides.
    Bytes none;
    SaveReader r(none);
    SaveWriter sw;
    for (int i = 0; i < SaveWire::MaxEntityDepth; ++i) {
        r.EnterEntity();
        sw.EnterEntity();
    }
    EXPECT_THROW(r.EnterEntity(), SaveFormatError);
    EXPECT_THROW(sw.EnterEntity(), SaveFormatError);
}

TEST(SaveFormat, ZeroBytesFail) {
    Bytes none;
    SaveReader r(none);
    EXPECT_THROW(SaveReadMemberCount(r, "Save", 5), SaveFormatError);
}

TEST(SaveFormat, DumpNamesMembers) {
    Shaped s;
    s.languageType = 2;
    SaveWriter w;
    SaveWriteMembers(w, s);
    SaveReader r(w.Bytes());
    SaveDumper d;
    int count = SaveReadMemberCount(r, "Shaped", 7);
    SaveDumpMembers<Shaped>(r, d, count, "Shaped");
    EXPECT_EQ(d.Text(), "componentsDB: null\nmusicOn: true\nchildrenDB: null\nId: 0\nsoundOn: true\n"
                        "vibrationOn: true\nlanguageType: 2\n");
    EXPECT_EQ(SaveMemberName(Other::SaveMemberList(), 0), "name");
    EXPECT_EQ(SaveFixedText(0.1f), "0.1");
    EXPECT_EQ(SaveFixedText(2.5), "2.5");
}

namespace {
struct Timed {
    int64_t lastLoginTime = 1798413924;    // seconds
    int64_t expiredTimestamp = 1798416000000; // milliseconds
    int64_t restTime = 1800000;             // a duration, not a moment
    int64_t finishTime = -5;
    int64_t myId = 1798413924;              // a number that only looks like a moment
    std::vector<int32_t> ids;
    std::map<int32_t, int64_t> values;
    KIV_SAVED(60001, &Timed::lastLoginTime, &Timed::expiredTimestamp, &Timed::restTime, &Timed::finishTime, &Timed::myId,
              &Timed::ids, &Timed::values)
};
} // namespace

TEST(SaveFormat, DumpShowsMomentsAsDatesAndEmptiesAsEmpty) {
    Timed t;
    SaveWriter w;
    SaveWriteMembers(w, t);
    SaveReader r(w.Bytes());
    SaveDumper d;
    SaveDumpMembers<Timed>(r, d, SaveReadMemberCount(r, "Timed", 7), "Timed");
    EXPECT_EQ(d.Text(), "lastLoginTime: 1798413924 (2026-12-27 23:25:24 UTC)\n"
                        "expiredTimestamp: 1798416000000 (2026-12-28 00:00:00 UTC)\n"
                        "restTime: 1800000\nfinishTime: -5\nmyId: 1798413924\nids: empty\nvalues: empty\n");
    EXPECT_EQ(SaveInt64Text("finishTime", 4102444800), "4102444800"); // past the last year shown
    EXPECT_EQ(SaveInt64Text("finishTime", 999999999), "999999999");
    EXPECT_EQ(SaveInt64Text("finishTime", 1000000000), "1000000000 (2001-09-09 01:46:40 UTC)");
}
