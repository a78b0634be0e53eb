#pragma once
// What every row class declares. A row is a plain struct of its fields plus
//
//     KIV_TABLE_ROW(DocStage)
//     template <class R = DocStage>
//     static constexpr auto Fields() { return TableFieldList{Field("Id", &R::Id), ...}; }
//
// and its source file defines the operations with KIV_TABLE_ROW_DEFINE(DocStage)
// (tables/TableRowCodec.h), so each row's reader and writer are compiled once.
#include "tables/TableEnums.h"
#include "tables/TableField.h"
#include "tables/Vector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quarvel {

class TableByteReader;
class TableByteWriter;

// Registry of the tables by registry name ("TbStage", "WorldConfig.TbWorld") while Tables is built.
using TableRegistry = std::unordered_map<std::string, const void*>;
// Translator of the translate pass: (key, default text) -> text.
using TextTranslator = std::function<std::string(const std::string& key, const std::string& text)>;

template <class T>
concept TableRowType = requires(const T& row) {
    T::Fields();
    T::RowName;
    row.ToString();
};

} // namespace Quarvel

#define KIV_TABLE_ROW(Name)                                                                  \
    static constexpr std::string_view RowName = #Name;                                       \
    static Name Deserialize(::Quarvel::TableByteReader& reader);                             \
    static void DeserializeInto(::Quarvel::TableByteReader& reader, Name& row); /* into a default row */ \
    static size_t MinWireSize(); /* the fewest bytes a row takes in an asset */              \
    static Name Deserialize##Name(::Quarvel::TableByteReader& reader) { return Deserialize(reader); } \
    void Serialize(::Quarvel::TableByteWriter& writer) const;                                \
    void Resolve(const ::Quarvel::TableRegistry& registry) const;                            \
    void TranslateText(const ::Quarvel::TextTranslator& translator) const;                   \
    std::string ToString() const;
