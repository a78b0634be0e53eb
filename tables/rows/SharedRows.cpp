/*
 * Expands the definition macros for the shared rows and holds their few handwritten functions: the
 * price derived from a currency row, access to a first reward, the symbol index of the number
 * units, and two rules that field lists refer to. Building the number-unit table runs the base
 * constructor first and then fills the index from its rows. Symbol lookups afterwards read that
 * index without changing it.
 */
#include "tables/rows/SharedRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocCurrency)
KIV_TABLE_ROW_DEFINE(DocReward)
KIV_TABLE_ROW_DEFINE(DocRewardSet)
KIV_TABLE_ROW_DEFINE(DocUnlock)
KIV_TABLE_ROW_DEFINE(DocRewardPack)
KIV_TABLE_ROW_DEFINE(CommonConfig)
KIV_TABLE_ROW_DEFINE(AudioConfig)
KIV_TABLE_ROW_DEFINE(DocNumberUnit)
KIV_TABLE_ROW_DEFINE(DocAdEventConfig)
KIV_TABLE_ROW_DEFINE(DocDesignEventConfig)
KIV_TABLE_ROW_DEFINE(DocItemConfig)

KIV_ONE_ROW_TABLE_DEFINE(TbAudioConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbCommonConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbDesignEventConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbItemConfig)
KIV_KEYED_TABLE_DEFINE(TbRewardRewardPack)
KIV_ONE_ROW_TABLE_DEFINE(TbAdEventConfig)

void DocCurrency::PostInit() {
    // Money counts in the double amount and gems in the integer amount; other kinds price nothing.
    Info = CurrencyInfo{};
    // Type Money with Value 500 gives {Money, 500.0, 0}, and Gem with Value 30 gives {Gem, 0, 30}.
    if (Type == CurrencyType::Money) Info = CurrencyInfo{CurrencyType::Money, static_cast<double>(Value), 0};
    else if (Type == CurrencyType::Gem) Info = CurrencyInfo{CurrencyType::Gem, 0, Value};
}

const DocReward& DocRewardSet::GetFirstReward() const {
    // front() on an empty vector is undefined behaviour, so the check has to come first.
    if (RewardList.empty()) throw std::out_of_range("DocRewardSet.GetFirstReward: RewardList is empty");
    return RewardList.front();
}

TbNumberUnit::TbNumberUnit(TableByteReader& reader) : KeyedTable(RegistryName, reader) { PostInit(); }
TbNumberUnit::~TbNumberUnit() = default;

void TbNumberUnit::PostInit() {
    bySymbol_.reserve(DataList().size());
    // The row must be taken by reference: its address goes into the index, and the address of a
    // copy would dangle after the iteration.
    for (const DocNumberUnit& row : DataList())
        if (!bySymbol_.emplace(row.Symbol, &row).second)
            throw TableLoadError("symbol " + TableKeyText(row.Symbol) + " occurs twice");
}

const DocNumberUnit& TbNumberUnit::Get(const std::string& symbol) const {
    if (const DocNumberUnit* row = GetOrDefault(symbol)) return *row;
    throw TableKeyNotFound("TbNumberUnit: no row with symbol " + TableKeyText(symbol));
}

const DocNumberUnit* TbNumberUnit::GetOrDefault(const std::string& symbol) const {
    auto it = bySymbol_.find(symbol);
    return it == bySymbol_.end() ? nullptr : it->second;
}

std::string CheckBaseEquipmentList(const DocItemConfig& r) {
    // An empty string reports no complaint; any other text is the complaint.
    if (!r.BaseEquipmentList.empty()) return {};
    return "is empty: no slot would count as base equipment, so no part could ever be drawn";
}

bool RewardNamesItem(const DocReward& r) {
    return r.Type == ERewardType::Prop || r.Type == ERewardType::Equipment;
}

} // namespace Quarvel
