#pragma once
#include "tables/TableByteReader.h"
#include "tables/TableErrors.h"
#include "tables/TableRow.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarvel {

// Rethrows the error being handled with `context` in front of its text, keeping its kind; any
// other failure (out of memory) becomes a TableLoadError with that context.
[[noreturn]] void RethrowTableError(const std::string& context);

std::string TableKeyText(int32_t key);
std::string TableKeyText(std::string_view key);

// Hashes text keys and the views they are looked up with alike, so a lookup builds no string.
struct TableTextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// How a key is passed to a lookup: text keys as a view, every other key by reference.
template <class K>
using TableKeyArg = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, const K&>;

// DataMap of a keyed table: key -> row, iterated in file order (as the rows were added).
template <class K, class Row>
class TableDataMap {
public:
    using Entry = std::pair<K, const Row*>;
    using KeyArg = TableKeyArg<K>;

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(KeyArg key) const { return index_.contains(key); }
    // The row of `key`, or null.
    const Row* Find(KeyArg key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    const Row* at(KeyArg key) const {
        if (const Row* row = Find(key)) return row;
        throw TableKeyNotFound("no row with key " + TableKeyText(key));
    }

private:
    template <class, auto>
    friend class KeyedTable;

    // Text keys are views of the rows' own keys: the rows never move once the table is read.
    using Index = std::conditional_t<std::is_same_v<K, std::string>,
                                     std::unordered_map<std::string_view, const Row*, TableTextKeyHash>,
                                     std::unordered_map<K, const Row*>>;

    void Reserve(size_t count) {
        entries_.reserve(count);
        index_.reserve(count);
    }
    // False when the key is already there. `key` is the row's own.
    bool Add(const K& key, const Row* row) {
        if (!index_.emplace(key, row).second) return false;
        entries_.emplace_back(key, row);
        return true;
    }

    std::vector<Entry> entries_;
    Index index_;
};

// A table of rows keyed by one field. The rows live in DataList (file order); DataMap points into
// it. Both are filled while reading and never change.
template <class Row, auto KeyMember>
class KeyedTable {
public:
    using RowType = Row;
    using KeyType = std::remove_cvref_t<decltype(std::declval<const Row&>().*KeyMember)>;
    using KeyArg = TableKeyArg<KeyType>;

    KeyedTable(const KeyedTable&) = delete;
    KeyedTable& operator=(const KeyedTable&) = delete;

    const std::vector<Row>& DataList() const { return dataList_; }
    const TableDataMap<KeyType, Row>& DataMap() const { return dataMap_; }

    const Row& Get(KeyArg key) const {
        if (const Row* row = GetOrDefault(key)) return *row;
        throw TableKeyNotFound(std::string(name_) + ": no row with key " + TableKeyText(key));
    }
    const Row* GetOrDefault(KeyArg key) const { return dataMap_.Find(key); }
    const Row& operator[](KeyArg key) const { return Get(key); }

    void Resolve(const TableRegistry& registry) const {
        for (const Row& row : dataList_) row.Resolve(registry);
    }
    void TranslateText(const TextTranslator& translator) const {
        for (const Row& row : dataList_) row.TranslateText(translator);
    }

protected:
    KeyedTable(std::string_view name, TableByteReader& reader) : name_(name) {
        const int32_t count = reader.ReadInt();
        if (count <= 0) return;
        // No more rows than the unread bytes could hold: a hostile count must not reserve gigabytes.
        dataList_.reserve(std::min<size_t>(static_cast<size_t>(count), reader.Remaining() / Row::MinWireSize()));
        for (int32_t i = 0; i < count; ++i) {
            // Read in place: a row of many strings costs as much to move as to read.
            Row& row = dataList_.emplace_back();
            try {
                Row::DeserializeInto(reader, row);
            } catch (...) {
                dataList_.pop_back();
                RethrowTableError("row " + std::to_string(i + 1) + ": ");
            }
        }
        dataMap_.Reserve(dataList_.size());
        for (size_t i = 0; i < dataList_.size(); ++i) {
            const Row& row = dataList_[i];
            if (!dataMap_.Add(row.*KeyMember, &row))
                throw TableLoadError("row " + std::to_string(i + 1) + ": key " + TableKeyText(row.*KeyMember) +
                                     " occurs twice");
        }
    }

private:
    std::string_view name_;
    std::vector<Row> dataList_;
    TableDataMap<KeyType, Row> dataMap_;
};

// A table of exactly one row. The table is its row: `tables.TbCommonConfig.MaxSpeed` reads the
// field; the row is never handed out on its own.
template <class Row>
class OneRowTable : public Row {
public:
    using RowType = Row;

    OneRowTable(const OneRowTable&) = delete;
    OneRowTable& operator=(const OneRowTable&) = delete;

protected:
    explicit OneRowTable(TableByteReader& reader) : Row(ReadOne(reader)) {}

private:
    static Row ReadOne(TableByteReader& reader) {
        if (reader.ReadInt() != 1) throw TableFormatError("table mode=one, but size != 1");
        try {
            return Row::Deserialize(reader);
        } catch (...) {
            RethrowTableError("row 1: ");
        }
    }
};

} // namespace Quarvel

// A keyed table class: KIV_KEYED_TABLE(TbStage, DocStage, Id, "tbstage", "TbStage").
#define KIV_KEYED_TABLE(Table, Row, KeyField, Asset, Registry)                  \
    class Table final : public ::Quarvel::KeyedTable<Row, &Row::KeyField> {     \
    public:                                                                     \
        static constexpr std::string_view AssetName = Asset;                    \
        static constexpr std::string_view RegistryName = Registry;              \
        static constexpr std::string_view KeyName = #KeyField;                  \
        static constexpr auto KeyMember = &Row::KeyField;                       \
        explicit Table(::Quarvel::TableByteReader& reader);                     \
        ~Table();                                                               \
    };

#define KIV_ONE_ROW_TABLE(Table, Row, Asset, Registry)                          \
    class Table final : public ::Quarvel::OneRowTable<Row> {                    \
    public:                                                                     \
        static constexpr std::string_view AssetName = Asset;                    \
        static constexpr std::string_view RegistryName = Registry;              \
        explicit Table(::Quarvel::TableByteReader& reader);                     \
        ~Table();                                                               \
    };

// Destructors are out of line so that the rows' clean-up is compiled once, in the row's file.
#define KIV_KEYED_TABLE_DEFINE(Table)                                                      \
    Table::Table(::Quarvel::TableByteReader& reader) : KeyedTable(RegistryName, reader) {} \
    Table::~Table() = default;
#define KIV_ONE_ROW_TABLE_DEFINE(Table)                                            \
    Table::Table(::Quarvel::TableByteReader& reader) : OneRowTable(reader) {} \
    Table::~Table() = default;
