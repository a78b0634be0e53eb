#pragma once
// How a row declares its fields: once, in wire order, each with its name, its member and the rules
// the data validator checks. The reader, the writer, the debug text and the validator all walk
// this one list:
//
//     template <class R = DocStage> // a template, so only the files that walk the list compile it
//     static constexpr auto Fields() {
//         return TableFieldList{
//             Field("Id", &R::Id),
//             Field("NextId", &R::NextId).Chain(),
//             Field("MapId", &R::MapId).Ref("TbMap"),
//         };
//     }
//
// The wire type follows from the member's C++ type: int32_t is `int`, int64_t `long`, float, bool,
// std::string, Vector3, an enumeration (`int`), std::vector (list), std::map (map) and a nested row
// (any class that declares Fields()).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Quarvel {

template <class Row>
struct TableFieldRules {
    std::string_view ref;         // registry name of the table whose rows the ids of this field name
    std::string_view ref2;        // a second table that must hold the same id
    bool refOwnTable = false;     // the ids name rows of the table being checked
    bool noneAllowed = false;     // an id of 0 or below names nothing
    bool (*refWhen)(const Row&) = nullptr; // the ids are references only when this holds
    bool chain = false;           // a NextId: every walk through it must end
    bool unique = false;          // no two rows of the table share the value
    int minCount = 0;             // a list holds at least this many elements
    int64_t timerMsPerUnit = 0;   // the value, cut to a whole number, times this is a repeated timer's period
    bool text = false;            // a localisation text: its placeholders must be well formed
    bool assetKey = false;        // a key of the asset key table (data/ui/keys); "" names nothing
    std::string Row::*placeholdersOf = nullptr; // a translation: its placeholders are those of this text
    bool l10nKey = false;         // a localisation key: a non-empty value names a TbL10N row
    bool notNegative = false;     // a price or an amount: below 0 means nothing
    bool positive = false;        // a factor, step or divisor: 0 or below breaks what it scales
    std::string (*check)(const Row&) = nullptr; // a rule of the row; returns the problem, or ""
};

template <class Row, class T>
struct TableField {
    using RowType = Row;
    using ValueType = T;

    std::string_view name;
    T Row::*member;
    TableFieldRules<Row> rules{};

    // Each id names a row of `table` (a registry name such as "TbItem" or "WorldConfig.TbWorld").
    constexpr TableField Ref(std::string_view table) const { return With([&](auto& r) { r.ref = table; }); }
    // As Ref, but 0 and below mean "none".
    constexpr TableField RefOpt(std::string_view table) const {
        return With([&](auto& r) {
            r.ref = table;
            r.noneAllowed = true;
        });
    }
    // A second table that must hold the same id.
    constexpr TableField Also(std::string_view table) const { return With([&](auto& r) { r.ref2 = table; }); }
    // An id of a row of the same table (0 and below: none).
    constexpr TableField RefOwn() const {
        return With([](auto& r) {
            r.refOwnTable = true;
            r.noneAllowed = true;
        });
    }
    // The ids are references only in rows for which `condition` holds.
    constexpr TableField When(bool (*condition)(const Row&)) const {
        return With([&](auto& r) { r.refWhen = condition; });
    }
    // The next row of a chain: 0 and below end it, any other value must name a row, and no walk loops.
    constexpr TableField Chain() const { return RefOwn().With([](auto& r) { r.chain = true; }); }
    constexpr TableField Unique() const { return With([](auto& r) { r.unique = true; }); }
    constexpr TableField MinCount(int count) const { return With([&](auto& r) { r.minCount = count; }); }
    // The value is a repeated timer's period in units of `msPerUnit` milliseconds.
    constexpr TableField TimerMs(int64_t msPerUnit = 1) const {
        return With([&](auto& r) { r.timerMsPerUnit = msPerUnit; });
    }
    constexpr TableField Text() const { return With([](auto& r) { r.text = true; }); }
    constexpr TableField AssetKey() const { return With([](auto& r) { r.assetKey = true; }); }
    // A translation of `source`: the same placeholders, so one set of arguments fits both.
    constexpr TableField PlaceholdersOf(std::string Row::*source) const {
        return With([&](auto& r) { r.placeholdersOf = source; });
    }
    // A localisation key; "" shows nothing.
    constexpr TableField L10NKey() const { return With([](auto& r) { r.l10nKey = true; }); }
    constexpr TableField NotNegative() const { return With([](auto& r) { r.notNegative = true; }); }
    constexpr TableField Positive() const { return With([](auto& r) { r.positive = true; }); }
    constexpr TableField Check(std::string (*rule)(const Row&)) const { return With([&](auto& r) { r.check = rule; }); }

private:
    template <class F>
    constexpr TableField With(F&& change) const {
        TableField f = *this;
        change(f.rules);
        return f;
    }
};

// The problem text of a list check, or "" when the list is long enough.
inline std::string NeedAtLeast(size_t have, int64_t need, std::string_view why) {
    if (static_cast<int64_t>(have) >= need) return {};
    return "has " + std::to_string(have) + " elements, needs at least " + std::to_string(need) + " (" +
           std::string(why) + ")";
}

// The fields of a row in declaration order. A small tuple of its own: the standard tuple's
// constructor set makes long field lists slow to compile in every file that sees a row.
template <size_t I, class F>
struct TableFieldSlot {
    F field;
};

template <class Seq, class... Fs>
struct TableFieldListBase;

template <size_t... I, class... Fs>
struct TableFieldListBase<std::index_sequence<I...>, Fs...> : TableFieldSlot<I, Fs>... {
    constexpr explicit TableFieldListBase(Fs... fs) : TableFieldSlot<I, Fs>{fs}... {}

    // Calls f(field) for every field in order.
    template <class F>
    constexpr void ForEach(F&& f) const {
        (f(static_cast<const TableFieldSlot<I, Fs>&>(*this).field), ...);
    }
    static constexpr size_t Count = sizeof...(Fs);
};

template <class... Fs>
struct TableFieldList : TableFieldListBase<std::index_sequence_for<Fs...>, Fs...> {
    constexpr explicit TableFieldList(Fs... fs) : TableFieldListBase<std::index_sequence_for<Fs...>, Fs...>(fs...) {}
};

template <class... Fs>
TableFieldList(Fs...) -> TableFieldList<Fs...>;

template <class Row, class T>
constexpr TableField<Row, T> Field(std::string_view name, T Row::*member) {
    return TableField<Row, T>{name, member};
}

} // namespace Quarvel
