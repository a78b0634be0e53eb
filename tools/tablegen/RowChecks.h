#pragma once
// The data validator's walk over a row: the rules written beside each field declaration
// (references, list lengths, timer periods, localisation placeholders and keys, the sign of prices
// and factors, row rules), into nested rows and list elements. Rules that need other tables' rows
// live in TableRules.h.
#include "platform/AssetKeyTable.h"
#include "tables/TableRowCodec.h"
#include "tables/rows/SharedRows.h"
#include "tools/tablegen/JsonRow.h"
#include "tables/TextPlaceholders.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace Quarvel::Tablegen {

// The keys of every keyed table by registry name. A table whose source could not be read has no
// keys to trust: references into it are not checked, so its own problem is reported once.
struct KeySet {
    std::unordered_set<int64_t> ints;
    std::unordered_set<std::string> texts;
    bool unread = false;
};
using KeyIndex = std::unordered_map<std::string, KeySet>;

struct CheckContext : JsonContext {
    const KeyIndex& keys;
    std::string ownTable;
};

void CheckReference(CheckContext& ctx, std::string_view table, int64_t id, bool noneAllowed);
void CheckL10NKey(CheckContext& ctx, const std::string& key);
void CheckTimerPeriod(CheckContext& ctx, double value, int64_t msPerUnit);
// The key table that fields marked AssetKey are checked against (none: every such value is a problem).
void SetAssetKeys(const Platform::AssetKeyTable* keys);
void CheckAssetKey(CheckContext& ctx, const std::string& value);
// The key is in the key table set above (false without one).
bool IsAssetKey(const std::string& value);
// A price or amount below 0, or a factor, step or divisor of 0 or below (non-finite values too).
void CheckSign(CheckContext& ctx, double value, const std::string& shown, bool positive);
void CheckText(CheckContext& ctx, const std::string& text, const std::string* source, std::string_view sourceName);

template <class Row>
void CheckRow(const Row& row, CheckContext& ctx);

template <class T>
void CheckNested(const T& value, CheckContext& ctx) {
    if constexpr (RowCodec::IsList<T>::value) {
        if constexpr (TableRowType<typename T::value_type>) {
            for (size_t i = 0; i < value.size(); ++i) {
                FieldStep step(ctx, "[" + std::to_string(i) + "]");
                CheckRow(value[i], ctx);
            }
        }
    } else if constexpr (TableRowType<T>) {
        CheckRow(value, ctx);
    }
}

template <class Row, class T>
void CheckField(const Row& row, const TableField<Row, T>& field, CheckContext& ctx) {
    const auto& rules = field.rules;
    const T& value = row.*(field.member);
    FieldStep step(ctx, field.name);

    const bool isRef = !rules.ref.empty() || rules.refOwnTable;
    if (isRef && (!rules.refWhen || rules.refWhen(row))) {
        auto refer = [&](int64_t id) {
            CheckReference(ctx, rules.refOwnTable ? std::string_view(ctx.ownTable) : rules.ref, id, rules.noneAllowed);
            if (!rules.ref2.empty()) CheckReference(ctx, rules.ref2, id, rules.noneAllowed);
        };
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            refer(value);
        } else if constexpr (RowCodec::IsList<T>::value) {
            if constexpr (std::is_integral_v<typename T::value_type>) {
                for (size_t i = 0; i < value.size(); ++i) {
                    FieldStep element(ctx, "[" + std::to_string(i) + "]");
                    refer(value[i]);
                }
            }
        }
    }
    if constexpr (RowCodec::IsList<T>::value) {
        if (rules.minCount > 0) {
            std::string problem = NeedAtLeast(value.size(), rules.minCount, "its readers index that far");
            if (!problem.empty()) ctx.Problem(problem);
        }
    }
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (rules.timerMsPerUnit > 0) CheckTimerPeriod(ctx, static_cast<double>(value), rules.timerMsPerUnit);
        if (rules.notNegative || rules.positive) {
            std::string shown;
            RowCodec::AppendText(shown, value);
            CheckSign(ctx, static_cast<double>(value), shown, rules.positive);
        }
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (rules.text) CheckText(ctx, value, rules.placeholdersOf ? &(row.*rules.placeholdersOf) : nullptr, "EN");
        if (rules.l10nKey) CheckL10NKey(ctx, value);
        if (rules.assetKey) CheckAssetKey(ctx, value);
    }
    if (rules.check) {
        std::string problem = rules.check(row);
        if (!problem.empty()) ctx.Problem(problem);
    }
    CheckNested(value, ctx);
}

// A reward row the game could not pay: a kind no reward path pays (parts are paid only by the
// parts store, which reads its own rows), or a money amount beyond what a double holds.
void CheckRewardRow(const DocReward& reward, CheckContext& ctx);

template <class Row>
void CheckRow(const Row& row, CheckContext& ctx) {
    Row::Fields().ForEach([&](const auto& field) { CheckField(row, field, ctx); });
    if constexpr (std::is_same_v<Row, DocReward>) CheckRewardRow(row, ctx);
}

} // namespace Quarvel::Tablegen
