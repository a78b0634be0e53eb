// Every row class, filled with values that take every compact form, goes through the writer and
// the reader and comes back equal, with no byte left over.
#include "tables/TableList.h"
#include "tables/TableRowCodec.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace Quarvel;

namespace {

// Values chosen to hit the 1- to 5-byte int forms and the long forms.
constexpr int32_t IntValues[] = {0, 127, 128, 16383, 16384, (1 << 21) + 5, (1 << 28) + 7, -1,
                                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
// In the compact form these take 1, 5, 6, 7, 8 and 9 bytes, then 9 for both negative values.
constexpr int64_t LongValues[] = {5, int64_t{1} << 30, (int64_t{1} << 35) + 3, (int64_t{1} << 45) + 1,
                                  (int64_t{1} << 52) - 9, int64_t{1} << 60, -2, std::numeric_limits<int64_t>::min()};

// Declared ahead because FillRow and Fill call each other for nested rows.
template <class T>
void Fill(T& v, int& seed);

template <class Row>
void FillRow(Row& row, int& seed) {
    // Walks the row's own field list, so a field added there is covered without a change here.
    Row::Fields().ForEach([&](const auto& field) { Fill(row.*(field.member), seed); });
}

template <class T>
void Fill(T& v, int& seed) {
    // The seed rises with each call, so two int fields in a row get different values and a mix-up
    // of their order shows. After ten ints the values start again.
    const int k = seed++;
    if constexpr (std::is_same_v<T, bool>) v = k % 2 == 1;
    else if constexpr (std::is_same_v<T, int32_t>) v = IntValues[k % std::size(IntValues)];
    else if constexpr (std::is_same_v<T, int64_t>) v = LongValues[k % std::size(LongValues)];
    else if constexpr (std::is_same_v<T, float>) v = k * 1.25f - 7.5f;
    else if constexpr (std::is_same_v<T, std::string>) v = "text " + std::to_string(k) + " \xC3\xA9";
    else if constexpr (std::is_same_v<T, Vector3>) v = {float(k), -float(k), 0.5f};
    else if constexpr (std::is_enum_v<T>) {
        // Picks from the declared members, so no number outside the enum is written.
        auto members = TableEnumMembers(T{});
        v = members[k % members.size()].value;
    } else if constexpr (RowCodec::IsList<T>::value) {
        // Two or three elements, each filled with its own seed.
        v.resize(2 + k % 2);
        for (auto& e : v) Fill(e, seed);
    } else if constexpr (RowCodec::IsMap<T>::value) {
        // One entry for each member of the key enum.
        for (const auto& m : TableEnumMembers(typename T::key_type{})) Fill(v[m.value], seed);
    } else {
        // Whatever is left is taken to be a nested row.
        FillRow(v, seed);
    }
}

template <class T>
bool Same(const T& a, const T& b);

template <class Row>
bool SameRow(const Row& a, const Row& b) {
    bool same = true;
    // ForEach cannot be left early, so after the first difference the && skips the remaining
    // comparisons.
    Row::Fields().ForEach([&](const auto& field) { same = same && Same(a.*(field.member), b.*(field.member)); });
    return same;
}

template <class T>
bool Same(const T& a, const T& b) {
    // Lists are compared element by element, since the elements can be rows, which go through
    // SameRow. Other types, maps included, use their own ==.
    if constexpr (RowCodec::IsList<T>::value) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    } else if constexpr (TableRowType<T>) {
        return SameRow(a, b);
    } else {
        return a == b;
    }
}

template <class Row>
void RoundTrip(std::set<std::string_view>& seen) {
    SCOPED_TRACE(std::string(Row::RowName));
    // The insert fails if the name was seen before, so two row classes with one name are noticed.
    EXPECT_TRUE(seen.insert(Row::RowName).second);
    Row row{};
    int seed = 0;
    FillRow(row, seed);
    // Compiled only for rows that have a PostInit. It runs before the writing, so what it changes
    // in the listed fields is compared too.
    if constexpr (requires(Row& r) { r.PostInit(); }) row.PostInit();

    TableByteWriter writer;
    row.Serialize(writer);
    TableByteReader reader(writer.Bytes());
    Row back = Row::Deserialize(reader);
    // Bytes left over would mean that the reader takes fewer fields, or shorter ones, than the
    // writer puts out.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_TRUE(SameRow(row, back)) << row.ToString() << "\n" << back.ToString();
    EXPECT_EQ(row.ToString(), back.ToString());

    TableByteWriter again;
    back.Serialize(again);
    // Does not depend on Same: a value lost in reading would change the second output.
    EXPECT_EQ(writer.Bytes(), again.Bytes());
}

TEST(TableRows, EveryRowRoundTrips) {
    std::set<std::string_view> seen;
    TableMembers.ForEach([&](auto member) {
        using Table = std::remove_cvref_t<decltype(std::declval<const Tables&>().*member)>;
        RoundTrip<typename Table::RowType>(seen);
    });
    // The rows that only occur nested in others.
    RoundTrip<DocCurrency>(seen);
    RoundTrip<DocReward>(seen);
    RoundTrip<DocRewardSet>(seen);
    RoundTrip<DocUnlock>(seen);
    RoundTrip<DocUnitAIConfig>(seen);
    RoundTrip<DocSkillAction>(seen);
    RoundTrip<DocTurntableReward>(seen);
    RoundTrip<DocTurntableRewardProbability>(seen);
    // 74 tables with a row class each, plus the eight nested ones above.
    EXPECT_EQ(seen.size(), 82u);
}

TEST(TableRows, TablesHaveTheirAssetNames) {
    std::set<std::string_view> assets;
    int keyed = 0, oneRow = 0;
    TableMembers.ForEach([&](auto member) {
        using Table = std::remove_cvref_t<decltype(std::declval<const Tables&>().*member)>;
        // Dots become underscores and letters lower case, so "A.Bc" would give "a_bc".
        std::string expected(Table::RegistryName);
        for (char& c : expected) c = c == '.' ? '_' : static_cast<char>(std::tolower(c));
        EXPECT_EQ(Table::AssetName, expected);
        assets.insert(Table::AssetName);
        // Decided at compile time for each table: those with a KeyMember are looked up by key, the
        // others count as single-row tables. 50 + 24 gives the 74 names, which must all differ to
        // be counted in the set.
        if constexpr (requires { Table::KeyMember; }) ++keyed;
        else ++oneRow;
    });
    EXPECT_EQ(assets.size(), 74u);
    EXPECT_EQ(keyed, 50);
    EXPECT_EQ(oneRow, 24);
}

} // namespace
