/*
 * Turns bytes into a row, a row into bytes and a row into text by walking its field list and
 * choosing each field's treatment from its C++ type at compile time. Read and Write walk the same
 * list in the same order and no field names are written, so a value is known by its position
 * alone: ReadValue and WriteValue must change together, and moving a field changes the format.
 * Nested rows go through their own Deserialize, Serialize and ToString, which KIV_TABLE_ROW_DEFINE
 * leads back to these templates.
 */
#pragma once
// The generic walks over a row's field list: read, write, debug text and the nested-row visit of
// the resolve and translate passes. Include only in the source files that define rows.
#include "core/NumberFormat.h"
#include "tables/TableByteReader.h"
#include "tables/TableByteWriter.h"
#include "tables/TableErrors.h"
#include "tables/TableRow.h"

#include <algorithm>
#include <type_traits>

namespace Quarvel::RowCodec {

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};

// Matches std::map with any comparator or allocator, but no other map type; a member of another
// container type falls through to the row branch of ReadValue and fails its static_assert.
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

std::string Vector3Text(const Vector3& value);

// The fewest bytes a value of T takes on the wire: what bounds the room made for a list before its
// elements are read, so a hostile count cannot ask for more memory than the asset could fill.
template <class T>
constexpr size_t MinWireSize() {
    // These are lower bounds: a string, list or map counts as 1 however long it may be, since an
    // empty one is valid.
    if constexpr (std::is_same_v<T, float>) return 4;
    else if constexpr (std::is_same_v<T, Vector3>) return 12;
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                       IsList<T>::value || IsMap<T>::value)
        return 1;
    else {
        // A row needs the sum of its fields: an int32_t, a string and a float give 1 + 1 + 4 = 6.
        size_t size = 0;
        T::Fields().ForEach([&](const auto& field) {
            size += MinWireSize<typename std::remove_cvref_t<decltype(field)>::ValueType>();
        });
        // Never 0, because ReservationFor divides by it.
        return size > 0 ? size : 1;
    }
}

// Room for `count` elements of T, but never more than the unread bytes could hold.
template <class T>
size_t ReservationFor(int32_t count, const TableByteReader& r) {
    // With 10 bytes unread and a float list that claims 1000 elements, room is made for min(1000,
    // 10 / 4) = 2. This limits only the reservation; the loop in ReadValue still goes by the full
    // count.
    return std::min(static_cast<size_t>(count), r.Remaining() / MinWireSize<T>());
}

template <class T>
void ReadValue(TableByteReader& r, T& v) {
    if constexpr (std::is_same_v<T, int32_t>) v = r.ReadInt();
    else if constexpr (std::is_same_v<T, int64_t>) v = r.ReadLong();
    else if constexpr (std::is_same_v<T, float>) v = r.ReadFloat();
    else if constexpr (std::is_same_v<T, bool>) v = r.ReadBool();
    else if constexpr (std::is_same_v<T, std::string>) r.ReadString(v);
    else if constexpr (std::is_same_v<T, Vector3>) v = r.ReadVector3();
    else if constexpr (std::is_enum_v<T>) v = static_cast<T>(r.ReadInt());
    else if constexpr (IsList<T>::value) {
        const int32_t count = r.ReadSize();
        v.clear();
        v.reserve(ReservationFor<typename T::value_type>(count, r));
        for (int32_t i = 0; i < count; ++i) ReadValue(r, v.emplace_back());
    } else if constexpr (IsMap<T>::value) {
        const int32_t count = r.ReadSize();
        v.clear();
        for (int32_t i = 0; i < count; ++i) {
            // Key and value are made anew for each pair because both are moved into the map.
            // emplace does not replace an existing key, so a repeated one is raised as an error
            // instead of silently losing its second value.
            typename T::key_type key{};
            typename T::mapped_type value{};
            ReadValue(r, key);
            ReadValue(r, value);
            if (!v.emplace(std::move(key), std::move(value)).second)
                throw TableLoadError("a key occurs twice in a map");
        }
    } else {
        static_assert(TableRowType<T>, "no wire type for this member type");
        v = T::Deserialize(r);
    }
}

template <class T>
void WriteValue(TableByteWriter& w, const T& v) {
    if constexpr (std::is_same_v<T, int32_t>) w.WriteInt(v);
    else if constexpr (std::is_same_v<T, int64_t>) w.WriteLong(v);
    else if constexpr (std::is_same_v<T, float>) w.WriteFloat(v);
    else if constexpr (std::is_same_v<T, bool>) w.WriteBool(v);
    else if constexpr (std::is_same_v<T, std::string>) w.WriteString(v);
    else if constexpr (std::is_same_v<T, Vector3>) w.WriteVector3(v);
    else if constexpr (std::is_enum_v<T>) w.WriteInt(static_cast<int32_t>(v));
    else if constexpr (IsList<T>::value) {
        w.WriteSize(v.size());
        for (const auto& e : v) WriteValue(w, e);
    } else if constexpr (IsMap<T>::value) {
        w.WriteSize(v.size());
        // The map yields its pairs in key order, so pairs that were read unsorted are written back
        // sorted.
        for (const auto& [key, value] : v) {
            WriteValue(w, key);
            WriteValue(w, value);
        }
    } else {
        v.Serialize(w);
    }
}

// Strings go in as they are, without quotes or escapes, so the text is for reading and cannot be
// parsed back reliably.
template <class T>
void AppendText(std::string& out, const T& v) {
    // bool must be tested before the integral branch: it is an integral type too and would print
    // as 1 or 0.
    if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
    else if constexpr (std::is_integral_v<T>) out += std::to_string(v);
    else if constexpr (std::is_same_v<T, float>) out += NumberFormat::ToShortestText(v);
    else if constexpr (std::is_same_v<T, std::string>) out += v;
    else if constexpr (std::is_same_v<T, Vector3>) out += Vector3Text(v);
    else if constexpr (std::is_enum_v<T>) out += TableEnumText(v);
    else if constexpr (IsList<T>::value) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out += ',';
            AppendText(out, v[i]);
        }
        out += ']';
    } else if constexpr (IsMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out += ',';
            first = false;
            AppendText(out, key);
            out += ':';
            AppendText(out, value);
        }
        out += '}';
    } else {
        out += v.ToString();
    }
}

// A row's field list is a constant: made once at compile time, not once per row read.
template <class Row>
inline constexpr auto FieldsOf = Row::Fields();

// Fills a default-made row in place.
template <class Row>
void ReadInto(TableByteReader& r, Row& row) {
    FieldsOf<Row>.ForEach([&](const auto& field) { ReadValue(r, row.*(field.member)); });
    // A row that declares PostInit has it called once all its listed fields are read; nested rows
    // have had theirs by then.
    if constexpr (requires(Row& x) { x.PostInit(); }) row.PostInit();
}

template <class Row>
Row Read(TableByteReader& r) {
    Row row;
    ReadInto(r, row);
    return row;
}

template <class Row>
void Write(const Row& row, TableByteWriter& w) {
    Row::Fields().ForEach([&](const auto& field) { WriteValue(w, row.*(field.member)); });
}

// "{ Id:1,Name:abc,List:[1,2],}"
template <class Row>
std::string Text(const Row& row) {
    std::string out = "{ ";
    bool first = true;
    Row::Fields().ForEach([&](const auto& field) {
        if (!first) out += ',';
        first = false;
        out += field.name;
        out += ':';
        AppendText(out, row.*(field.member));
    });
    // The comma is added even when there are no fields, so an empty list gives "{ ,}".
    out += ",}";
    return out;
}

// Calls `visit` on every nested row and every row element of a list field.
template <class Row, class F>
void ForEachNested(const Row& row, F&& visit) {
    // Goes one level down only. Deeper rows are reached because the visit passed by Resolve and
    // TranslateText calls the same method on the nested row, which walks its own fields in turn.
    auto one = [&](const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (IsList<T>::value) {
            if constexpr (TableRowType<typename T::value_type>)
                for (const auto& e : value) visit(e);
        } else if constexpr (TableRowType<T>) {
            visit(value);
        }
    };
    FieldsOf<Row>.ForEach([&](const auto& field) { one(row.*(field.member)); });
}

} // namespace Quarvel::RowCodec

// Expand once per row, in a single source file and in the row's own namespace; a second expansion
// would define the members twice. Resolve and TranslateText only pass the call on to nested rows,
// so a row without any ends the descent.
#define KIV_TABLE_ROW_DEFINE(Name)                                                                          \
    size_t Name::MinWireSize() { return ::Quarvel::RowCodec::MinWireSize<Name>(); }                          \
    Name Name::Deserialize(::Quarvel::TableByteReader& reader) { return ::Quarvel::RowCodec::Read<Name>(reader); } \
    void Name::DeserializeInto(::Quarvel::TableByteReader& reader, Name& row) { ::Quarvel::RowCodec::ReadInto(reader, row); } \
    void Name::Serialize(::Quarvel::TableByteWriter& writer) const { ::Quarvel::RowCodec::Write(*this, writer); }  \
    void Name::Resolve(const ::Quarvel::TableRegistry& registry) const {                                    \
        ::Quarvel::RowCodec::ForEachNested(*this, [&](const auto& nested) { nested.Resolve(registry); });    \
    }                                                                                                       \
    void Name::TranslateText(const ::Quarvel::TextTranslator& translator) const {                           \
        ::Quarvel::RowCodec::ForEachNested(*this, [&](const auto& nested) { nested.TranslateText(translator); }); \
    }                                                                                                       \
    std::string Name::ToString() const { return ::Quarvel::RowCodec::Text(*this); }
