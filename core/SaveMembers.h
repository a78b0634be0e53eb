#pragma once
// How a saved class declares its tag and members, and the generic codecs that walk them.
//
// A saved class declares, once and beside its fields:
//
//     KIV_SAVED(9007, &SettingComponent::componentsDB, &SettingComponent::musicOn,
//               &SettingComponent::childrenDB, &SettingComponent::Id, &SettingComponent::soundOn,
//               &SettingComponent::vibrationOn, &SettingComponent::languageType)
//
// which gives `SaveTag`, the constexpr tuple `SaveMembers()` (the members in file order) and the
// member names for the dump tool. The member count in the file is the length of that list.
//
// Members are positional: the file holds no names, only the count and the values in list order,
// and a shorter record reads its missing members as zero. So a new member goes only at the end
// of its class's list; a member is never moved, removed or retyped, and a tag never changes.
// Otherwise every file written before reads its values into the wrong members.
#include "core/SaveFormat.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#define KIV_SAVED(tag, ...)                                                                   \
    static constexpr int SaveTag = (tag);                                                     \
    static constexpr auto SaveMembers() { return std::tuple{__VA_ARGS__}; }                   \
    static constexpr std::string_view SaveMemberList() { return #__VA_ARGS__; }

namespace Quarvel {

template <class T>
concept SaveDeclared = requires {
    { T::SaveTag } -> std::convertible_to<int>;
    T::SaveMembers();
    T::SaveMemberList();
};

template <SaveDeclared T>
inline constexpr int SaveMemberCount = static_cast<int>(std::tuple_size_v<decltype(T::SaveMembers())>);

// Tags are 1..65535 (tag 0 is an error in the file); member counts stay below the markers.
template <SaveDeclared T>
consteval bool SaveDeclarationValid() {
    return T::SaveTag > 0 && T::SaveTag <= 0xFFFF && SaveMemberCount<T> < SaveWire::ReservedFirst;
}

// The compile-time check of one registration list: no tag 0, no tag twice.
template <class... Ts>
consteval bool SaveTagsUnique() {
    constexpr std::array<int, sizeof...(Ts)> tags{Ts::SaveTag...};
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i] <= 0) return false;
        for (size_t k = i + 1; k < tags.size(); ++k)
            if (tags[i] == tags[k]) return false;
    }
    return true;
}

// Name of member `index` from the declaration text ("&SettingComponent::musicOn" -> "musicOn").
std::string_view SaveMemberName(std::string_view memberList, size_t index);

// Renders a file as text while reading it, for the dump tool. Every codec reads its own wire type
// into it, so the dump and the game's reader walk the same member lists.
class SaveDumper {
public:
    void Line(std::string_view name, std::string_view value);
    void Open(std::string_view name, std::string_view header);
    void Close() { --indent_; }
    const std::string& Text() const { return text_; }

    // Counts one object of the class of `tag` for the summary.
    void NoteObject(int tag);
    size_t Objects() const { return objects_; }
    size_t Classes() const { return tags_.size(); }

private:
    std::string text_;
    int indent_ = 0;
    size_t objects_ = 0;
    std::vector<int> tags_; // sorted
};

// A member that holds a moment, "1798413924 (2026-12-27 23:25:24 UTC)": an int64 whose name says
// time and whose value lies between the years 2001 and 2100 in seconds or in milliseconds.
// Anything else (a duration, an id) reads as the bare number.
std::string SaveInt64Text(std::string_view name, int64_t v);

// The shortest text that reads back as the same value.
std::string SaveFloatText(float v);
std::string SaveFloatText(double v);
// "[i]", the dump's name of a collection element. Built by appending: g++ 12 warns falsely
// (-Wrestrict) on `"[" + std::string + "]"` at -O2.
std::string SaveIndexText(int32_t i);

template <SaveFixed T>
std::string SaveFixedText(T v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
    else if constexpr (std::is_floating_point_v<T>) return SaveFloatText(v);
    else if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    else return std::to_string(v);
}

// ---- codecs: one per C++ member type. Each has Write, Read, Zero, Dump and MinBytes (the least
// bytes one value takes, to check counts against what remains).

template <class T, class = void>
struct SaveCodec; // a member type without a codec does not compile

template <SaveFixed T>
struct SaveCodec<T> {
    static constexpr size_t MinBytes = std::is_same_v<T, bool> ? 1 : sizeof(T);
    static void Write(SaveWriter& w, const T& v) { w.WriteFixed(v); }
    static void Read(SaveReader& r, T& v) { v = r.ReadFixed<T>(); }
    static void Zero(T& v) { v = T{}; }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
        if constexpr (std::is_same_v<T, int64_t>) d.Line(name, SaveInt64Text(name, r.ReadFixed<T>()));
        else d.Line(name, SaveFixedText(r.ReadFixed<T>()));
    }
    static std::string WireName() {
        if constexpr (std::is_same_v<T, bool>) return "bool";
        else if constexpr (std::is_same_v<T, float>) return "float32";
        else if constexpr (std::is_same_v<T, double>) return "float64";
        else if constexpr (std::is_same_v<T, uint16_t>) return "uint16";
        else return sizeof(T) == 4 ? "int32" : "int64";
    }
};

template <>
struct SaveCodec<std::string> {
    static constexpr size_t MinBytes = 4;
    static void Write(SaveWriter& w, const std::string& v) { w.WriteString(v); }
    static void Read(SaveReader& r, std::string& v) { v = r.ReadString(); }
    static void Zero(std::string& v) { v.clear(); }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name);
    static std::string WireName() { return "string"; }
};

// Natural-alignment layout of a map entry whose key and value are both fixed-size.
template <class K, class V>
struct SavePairLayout {
    static constexpr size_t KeySize = SaveCodec<K>::MinBytes;
    static constexpr size_t ValueSize = SaveCodec<V>::MinBytes;
    static constexpr size_t Align = KeySize > ValueSize ? KeySize : ValueSize;
    static constexpr size_t ValueOffset = (KeySize + ValueSize - 1) / ValueSize * ValueSize;
    static constexpr size_t Size = (ValueOffset + ValueSize + Align - 1) / Align * Align;
};
static_assert(SavePairLayout<int32_t, int64_t>::Size == 16 && SavePairLayout<int32_t, int64_t>::ValueOffset == 8);
static_assert(SavePairLayout<int32_t, bool>::Size == 8 && SavePairLayout<int32_t, bool>::ValueOffset == 4);

template <class C>
concept SaveMapLike = requires(C c) {
    typename C::key_type;
    typename C::mapped_type;
    c.clear();
    c.size();
    c.begin();
};

template <class C>
concept SaveSequenceLike = !SaveMapLike<C> && !std::is_same_v<C, std::string> && requires(C c) {
    typename C::value_type;
    c.clear();
    c.size();
    c.begin();
};

template <class C>
void SaveAddElement(C& c, typename C::value_type&& v) {
    if constexpr (requires { c.push_back(std::move(v)); }) c.push_back(std::move(v));
    else c.insert(std::move(v));
}

// A collection member that is never null in memory: null in the file reads as empty.
template <SaveSequenceLike C>
struct SaveCodec<C> {
    using E = typename C::value_type;
    static constexpr size_t MinBytes = 4;
    static void Write(SaveWriter& w, const C& c) {
        w.WriteCollectionHeader(c.size());
        for (const auto& e : c) SaveCodec<E>::Write(w, e);
    }
    static void Read(SaveReader& r, C& c) {
        c.clear();
        int32_t n = r.ReadCollectionHeader(SaveCodec<E>::MinBytes, "set");
        for (int32_t i = 0; i < n; ++i) {
            E e{};
            SaveCodec<E>::Read(r, e);
            SaveAddElement(c, std::move(e));
        }
    }
    static void Zero(C& c) { c.clear(); }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
        int32_t n = r.ReadCollectionHeader(SaveCodec<E>::MinBytes, "set");
        if (n < 0) return d.Line(name, "null");
        if (n == 0) return d.Line(name, "empty");
        d.Open(name, "set of " + std::to_string(n));
        for (int32_t i = 0; i < n; ++i) SaveCodec<E>::Dump(r, d, SaveIndexText(i));
        d.Close();
    }
    static std::string WireName() { return "set of " + SaveCodec<E>::WireName(); }
};

template <SaveMapLike C>
struct SaveCodec<C> {
    using K = typename C::key_type;
    using V = typename C::mapped_type;
    static constexpr bool Padded = SaveFixed<K> && SaveFixed<V>;
    using Layout = std::conditional_t<Padded, SavePairLayout<K, std::conditional_t<SaveFixed<V>, V, int32_t>>, void>;
    static constexpr size_t EntryMin() {
        if constexpr (Padded) return Layout::Size;
        else return SaveCodec<K>::MinBytes + SaveCodec<V>::MinBytes;
    }
    static constexpr size_t MinBytes = 4;
    static std::string WireName() { return "map " + SaveCodec<K>::WireName() + " to " + SaveCodec<V>::WireName(); }

    static void Write(SaveWriter& w, const C& c) {
        w.WriteCollectionHeader(c.size());
        for (const auto& [k, v] : c) {
            if constexpr (Padded) {
                size_t start = w.Size();
                w.WriteFixed(k);
                w.WritePadding(Layout::ValueOffset - Layout::KeySize);
                w.WriteFixed(v);
                w.WritePadding(Layout::Size - (w.Size() - start));
            } else {
                SaveCodec<K>::Write(w, k);
                SaveCodec<V>::Write(w, v);
            }
        }
    }
    static void Read(SaveReader& r, C& c) {
        c.clear();
        int32_t n = r.ReadCollectionHeader(EntryMin(), "map");
        for (int32_t i = 0; i < n; ++i) {
            K k{};
            V v{};
            ReadEntry(r, k, v);
            c.insert_or_assign(std::move(k), std::move(v));
        }
    }
    static void Zero(C& c) { c.clear(); }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
        int32_t n = r.ReadCollectionHeader(EntryMin(), "map");
        if (n < 0) return d.Line(name, "null");
        if (n == 0) return d.Line(name, "empty");
        d.Open(name, "map of " + std::to_string(n));
        for (int32_t i = 0; i < n; ++i) {
            if constexpr (Padded) {
                K k{};
                V v{};
                ReadEntry(r, k, v);
                d.Line(KeyText(k), SaveFixedText(v));
            } else {
                K k{};
                SaveCodec<K>::Read(r, k);
                SaveCodec<V>::Dump(r, d, KeyText(k));
            }
        }
        d.Close();
    }

private:
    static void ReadEntry(SaveReader& r, K& k, V& v) {
        if constexpr (Padded) {
            k = r.ReadFixed<K>();
            r.Skip(Layout::ValueOffset - Layout::KeySize, "padding");
            v = r.ReadFixed<V>();
            r.Skip(Layout::Size - Layout::ValueOffset - Layout::ValueSize, "padding");
        } else {
            SaveCodec<K>::Read(r, k);
            SaveCodec<V>::Read(r, v);
        }
    }
    static std::string KeyText(const K& k) {
        if constexpr (std::is_same_v<K, std::string>) return std::string(1, '"').append(k).append(1, '"');
        else return SaveFixedText(k);
    }
};

// A collection that may be null in memory: null is written -1 and reads back as null.
template <class C>
struct SaveCodec<std::unique_ptr<C>> {
    static constexpr size_t MinBytes = 4;
    static void Write(SaveWriter& w, const std::unique_ptr<C>& c) {
        if (!c) return w.WriteNullCollectionHeader();
        SaveCodec<C>::Write(w, *c);
    }
    static void Read(SaveReader& r, std::unique_ptr<C>& c) {
        if (r.PeekInt32() == SaveWire::NullCollection) {
            r.ReadFixed<int32_t>();
            c.reset();
            return;
        }
        c = std::make_unique<C>();
        SaveCodec<C>::Read(r, *c);
    }
    static void Zero(std::unique_ptr<C>& c) { c.reset(); }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name) { SaveCodec<C>::Dump(r, d, name); }
    static std::string WireName() { return SaveCodec<C>::WireName(); }
};

// ---- objects: the member list walked in order

template <class T, class M>
using SaveMemberType = std::remove_cvref_t<decltype(std::declval<T&>().*std::declval<M>())>;

template <SaveDeclared T>
void SaveWriteMembers(SaveWriter& w, const T& obj) {
    static_assert(SaveDeclarationValid<T>(), "a saved class needs a tag from 1 to 65535 and fewer than 250 members");
    w.WriteObjectHeader(SaveMemberCount<T>);
    std::apply([&](auto... member) { (SaveCodec<SaveMemberType<T, decltype(member)>>::Write(w, obj.*member), ...); },
               T::SaveMembers());
}

// Reads the first `count` members (count <= the declared count, checked by the caller) and sets
// the rest to their zero values, so an older, shorter record loads.
template <SaveDeclared T>
void SaveReadMembers(SaveReader& r, T& obj, int count) {
    int index = 0;
    auto one = [&](auto member) {
        using V = SaveMemberType<T, decltype(member)>;
        if (index++ < count) SaveCodec<V>::Read(r, obj.*member);
        else SaveCodec<V>::Zero(obj.*member);
    };
    std::apply([&](auto... member) { (one(member), ...); }, T::SaveMembers());
}

// The wire type of each member in list order ("int32", "map int32 to bool", "WrapFeatureComponent
// object"), as the format's tables name them.
template <SaveDeclared T>
std::vector<std::string> SaveMemberWireNames() {
    return std::apply([](auto... member) { return std::vector<std::string>{SaveCodec<SaveMemberType<T, decltype(member)>>::WireName()...}; },
                      T::SaveMembers());
}

// The member count byte, checked against the class: 255 gives -1 (null), a count above the class's
// fails naming both.
int SaveReadMemberCount(SaveReader& r, std::string_view className, int declared);

// Names the innermost member a dump stopped in ("... (in SettingComponent.Id)").
[[noreturn]] void SaveRethrowInMember(const SaveFormatError& e, std::string_view className, std::string_view member);

template <SaveDeclared T>
void SaveDumpMembers(SaveReader& r, SaveDumper& d, int count, std::string_view className) {
    int index = 0;
    auto one = [&](auto member) {
        using V = SaveMemberType<T, decltype(member)>;
        const int at = index++;
        if (at >= count) return;
        std::string_view name = SaveMemberName(T::SaveMemberList(), static_cast<size_t>(at));
        try {
            SaveCodec<V>::Dump(r, d, name);
        } catch (const SaveFormatError& e) {
            SaveRethrowInMember(e, className, name);
        }
    };
    std::apply([&](auto... member) { (one(member), ...); }, T::SaveMembers());
}

} // namespace Quarvel
