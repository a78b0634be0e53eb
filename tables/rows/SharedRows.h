/*
 * Declares plain row structs, each with a compile-time list that ties column names to members and
 * attaches the rules declared for their values. Rows nest by value: an unlock carries a currency,
 * and reward sets and packs carry vectors of rewards, so a change to the currency or reward row
 * reaches its holders too. The macros near the end make single-row or keyed tables from row types.
 * The number units have a handwritten table class instead, which adds lookup by symbol to lookup
 * by Id.
 */
#pragma once
// Rows that many tables nest, and the small shared configuration tables.
#include "tables/CurrencyInfo.h"
#include "tables/KeyedTable.h"

namespace Quarvel {

// Declared ahead so that the two functions below can take these rows by reference before the
// structs are complete. The field lists further down take the addresses of those functions.
struct DocReward;
struct DocItemConfig;
// A reward whose Param is an item id: a prop, or a part in the parts store.
bool RewardNamesItem(const DocReward& r);
// Gives an empty string when the list has at least one entry, otherwise a message. It is passed to
// Check() for BaseEquipmentList, so its signature has to suit that call.
std::string CheckBaseEquipmentList(const DocItemConfig& r);

// A price as stored in a table. PostInit copies Value into the double or the integer amount of
// Info, depending on Type. Changing Type or Value later leaves Info stale until PostInit runs
// again.
struct DocCurrency {
    CurrencyType Type{};
    int32_t Value = 0;
    // PostInit does not apply this to Info: Value 5 with ValuePower 3 still gives an amount of 5.
    int32_t ValuePower = 0;
    CurrencyInfo Info; // computed from Type and Value right after reading
    void PostInit();

    KIV_TABLE_ROW(DocCurrency)
    template <class R = DocCurrency>
    static constexpr auto Fields() {
        // R defaults to the row itself and makes the member pointers depend on a template
        // parameter, so they are resolved when Fields() is instantiated. Info has no entry because
        // it is derived, not read.
        return TableFieldList{
            Field("Type", &R::Type),
            Field("Value", &R::Value).NotNegative(),
            Field("ValuePower", &R::ValuePower),
        };
    }
};

// One reward entry, nested by value in reward sets, packs, sub-stages and store items. How Param
// is to be read depends on Type, so the two have to be changed together.
struct DocReward {
    int32_t Id = 0;
    ERewardType Type{};
    std::string Image;
    int32_t Count = 0;
    int32_t Param = 0;
    // No rule is attached to Weight, so zero and negative values are not ruled out by the field
    // list.
    int32_t Weight = 0;

    KIV_TABLE_ROW(DocReward)
    template <class R = DocReward>
    static constexpr auto Fields() {
        // When() ties the TbItem reference to RewardNamesItem. A Prop reward with Param 1001 is
        // declared to point at item 1001; for a type other than Prop or Equipment the predicate is
        // false, and Param need not be an item id.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Type", &R::Type),
            Field("Image", &R::Image),
            Field("Count", &R::Count).NotNegative(),
            Field("Param", &R::Param).Ref("TbItem").When(&RewardNamesItem),
            Field("Weight", &R::Weight),
        };
    }
};

// RewardList carries no minimum count, so a row with no rewards is possible. Callers of
// GetFirstReward must test for that or be ready for the exception.
struct DocRewardSet {
    std::string ImagePath;
    std::string Desc;
    // GetFirstReward returns a reference into this vector; changing the list or destroying the row
    // can leave that reference dangling.
    std::vector<DocReward> RewardList;
    // Element 0 of RewardList; an empty list throws std::out_of_range.
    const DocReward& GetFirstReward() const;

    KIV_TABLE_ROW(DocRewardSet)
    template <class R = DocRewardSet>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("ImagePath", &R::ImagePath),
            Field("Desc", &R::Desc),
            Field("RewardList", &R::RewardList),
        };
    }
};

// An unlock condition that other rows hold by value, as garage spots do. The three flags are
// independent: no rule here stops IsFree and IsAd from both being true, so code that reads them
// has to settle which one goes first.
struct DocUnlock {
    // RefOwn takes no table name, unlike Ref("TbItem"), so this struct can be nested without
    // naming its holder.
    int32_t PreUnlockId = 0;
    bool AutoUnlock = false;
    bool IsFree = false;
    bool IsAd = false;
    // Its Info comes from DocCurrency::PostInit; this row declares no PostInit of its own.
    DocCurrency Currency;

    KIV_TABLE_ROW(DocUnlock)
    template <class R = DocUnlock>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("PreUnlockId", &R::PreUnlockId).RefOwn(),
            Field("AutoUnlock", &R::AutoUnlock),
            Field("IsFree", &R::IsFree),
            Field("IsAd", &R::IsAd),
            Field("Currency", &R::Currency),
        };
    }
};

// A named bundle of rewards, keyed by Id in TbRewardRewardPack. Rewards has no minimum count, so
// loops over it must cope with an empty pack.
struct DocRewardPack {
    int32_t Id = 0;
    std::string Name;
    std::vector<DocReward> Rewards;

    KIV_TABLE_ROW(DocRewardPack)
    template <class R = DocRewardPack>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("Rewards", &R::Rewards),
        };
    }
};

// Settings held in a single row. The zero defaults are not positive, so a default-built object
// does not meet the Positive rules declared below and is just a starting state for reading.
struct CommonConfig {
    // The names do not fix the kind of currency: the Type stored in each of these two decides
    // which amount of its Info is filled.
    DocCurrency OriginCurrency;
    DocCurrency OriginGemCurrency;
    int32_t CameraZoomValue = 0;
    int32_t ADRewardMul = 0;
    // The three times have separate rules, and none relates them to each other. A wait of 2, a
    // move of 3 and a total of 4 would satisfy the list, so code must not assume that the total is
    // the sum.
    float FlyingObjectWaitTime = 0;
    float FlyingObjectMoveDuration = 0;
    float FlyingObjectTotalTime = 0;
    float MaxSpeed = 0;
    std::string FlyMoneyTemplate;
    std::string FlyGemTemplate;
    std::string FlySaiBiTemplate;
    std::string FlyGasTemplate;
    std::string FlyAdTicketTemplate;
    // A 64-bit integer, unlike the float times above, so it cannot hold a fraction such as 1.5.
    int64_t GuideWaitAnimTime = 0;

    KIV_TABLE_ROW(CommonConfig)
    template <class R = CommonConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("OriginCurrency", &R::OriginCurrency),
            Field("OriginGemCurrency", &R::OriginGemCurrency),
            Field("CameraZoomValue", &R::CameraZoomValue),
            Field("ADRewardMul", &R::ADRewardMul),
            Field("FlyingObjectWaitTime", &R::FlyingObjectWaitTime).Positive(),
            Field("FlyingObjectMoveDuration", &R::FlyingObjectMoveDuration).Positive(),
            Field("FlyingObjectTotalTime", &R::FlyingObjectTotalTime).Positive(),
            Field("MaxSpeed", &R::MaxSpeed).Positive(),
            Field("FlyMoneyTemplate", &R::FlyMoneyTemplate).AssetKey(),
            Field("FlyGemTemplate", &R::FlyGemTemplate).AssetKey(),
            Field("FlySaiBiTemplate", &R::FlySaiBiTemplate).AssetKey(),
            Field("FlyGasTemplate", &R::FlyGasTemplate).AssetKey(),
            Field("FlyAdTicketTemplate", &R::FlyAdTicketTemplate).AssetKey(),
            Field("GuideWaitAnimTime", &R::GuideWaitAnimTime),
        };
    }
};

// Asset keys for music and sound effects, held in a single row. Every member is marked AssetKey,
// so a new sound needs both a member here and a marked entry in the list below.
struct AudioConfig {
    std::string IdleBGM;
    std::string WorkShopBGM;
    std::string RaceBGM;
    std::string GetMoneySound;
    std::string GetGemSound;
    std::string MergingSound;
    std::string ButtonSound;
    std::string DriftSound;
    std::string EngineSound;
    std::string BoostSound;
    std::string ShiftingSound;
    std::string ModifySound;
    std::string EquipSound;
    std::string BuyItemSound;
    std::string TigerMachineSound;

    KIV_TABLE_ROW(AudioConfig)
    template <class R = AudioConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("IdleBGM", &R::IdleBGM).AssetKey(),
            Field("WorkShopBGM", &R::WorkShopBGM).AssetKey(),
            Field("RaceBGM", &R::RaceBGM).AssetKey(),
            Field("GetMoneySound", &R::GetMoneySound).AssetKey(),
            Field("GetGemSound", &R::GetGemSound).AssetKey(),
            Field("MergingSound", &R::MergingSound).AssetKey(),
            Field("ButtonSound", &R::ButtonSound).AssetKey(),
            Field("DriftSound", &R::DriftSound).AssetKey(),
            Field("EngineSound", &R::EngineSound).AssetKey(),
            Field("BoostSound", &R::BoostSound).AssetKey(),
            Field("ShiftingSound", &R::ShiftingSound).AssetKey(),
            Field("ModifySound", &R::ModifySound).AssetKey(),
            Field("EquipSound", &R::EquipSound).AssetKey(),
            Field("BuyItemSound", &R::BuyItemSound).AssetKey(),
            Field("TigerMachineSound", &R::TigerMachineSound).AssetKey(),
        };
    }
};

// Symbol has to differ between rows. Besides the Unique mark, the index in TbNumberUnit can hold
// just one row per symbol and refuses a second.
struct DocNumberUnit {
    int32_t Id = 0;
    // Compared as an exact std::string, so "k" and "K" count as two symbols.
    std::string Symbol;

    KIV_TABLE_ROW(DocNumberUnit)
    template <class R = DocNumberUnit>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Symbol", &R::Symbol).Unique(),
        };
    }
};

// One string per rewarded event, held in a single row. No entry in the list below carries a rule,
// so an empty or repeated string is accepted there.
struct DocAdEventConfig {
    std::string OfflineRevenueReward;
    std::string SideBarAutoTapReward;
    std::string SideBarDoubleIncomeReward;
    std::string FlyingObjectFreeMoneyAdReward;
    std::string FlyingObjectDoubleMoneyAdReward;
    std::string UnlockMergeGridAdReward;
    std::string NewMergeItemAdReward;
    std::string IdleIncomeUpgradeAdReward;
    std::string ForgingItemAdReward;
    std::string EquipStoreUnlockItemAdReward;
    std::string SkipRaceCoolDownAdReward;
    std::string RaceWinAdReward;
    std::string SurpriseItemReward;
    std::string TurntableAdDoubleReward;
    std::string GetSpeedUpItemReward;
    std::string GemTradeAdItemReward;
    std::string TurntableAdReward;
    std::string UnlockGarageSpotAdReward;
    std::string SaiBiTradeAdItemReward;
    std::string PetrolTradeAdItemReward;
    std::string TigerMachineAd1Reward;
    std::string TigerMachineAd2Reward;

    KIV_TABLE_ROW(DocAdEventConfig)
    template <class R = DocAdEventConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("OfflineRevenueReward", &R::OfflineRevenueReward),
            Field("SideBarAutoTapReward", &R::SideBarAutoTapReward),
            Field("SideBarDoubleIncomeReward", &R::SideBarDoubleIncomeReward),
            Field("FlyingObjectFreeMoneyAdReward", &R::FlyingObjectFreeMoneyAdReward),
            Field("FlyingObjectDoubleMoneyAdReward", &R::FlyingObjectDoubleMoneyAdReward),
            Field("UnlockMergeGridAdReward", &R::UnlockMergeGridAdReward),
            Field("NewMergeItemAdReward", &R::NewMergeItemAdReward),
            Field("IdleIncomeUpgradeAdReward", &R::IdleIncomeUpgradeAdReward),
            Field("ForgingItemAdReward", &R::ForgingItemAdReward),
            Field("EquipStoreUnlockItemAdReward", &R::EquipStoreUnlockItemAdReward),
            Field("SkipRaceCoolDownAdReward", &R::SkipRaceCoolDownAdReward),
            Field("RaceWinAdReward", &R::RaceWinAdReward),
            Field("SurpriseItemReward", &R::SurpriseItemReward),
            Field("TurntableAdDoubleReward", &R::TurntableAdDoubleReward),
            Field("GetSpeedUpItemReward", &R::GetSpeedUpItemReward),
            Field("GemTradeAdItemReward", &R::GemTradeAdItemReward),
            Field("TurntableAdReward", &R::TurntableAdReward),
            Field("UnlockGarageSpotAdReward", &R::UnlockGarageSpotAdReward),
            Field("SaiBiTradeAdItemReward", &R::SaiBiTradeAdItemReward),
            Field("PetrolTradeAdItemReward", &R::PetrolTradeAdItemReward),
            Field("TigerMachineAd1Reward", &R::TigerMachineAd1Reward),
            Field("TigerMachineAd2Reward", &R::TigerMachineAd2Reward),
        };
    }
};

// Strings for design events, in the same form as the ad events: a single row of texts without
// rules.
struct DocDesignEventConfig {
    std::string RaceComplete;
    std::string MergeLevelUp;
    std::string IncomeUpgrade;
    std::string DrawItemAd;
    std::string IncomeUpgradeAd;
    std::string SidebarAd;
    // The quoted name in Fields() is separate from the member name. Renaming one does not rename
    // the other, so this spelling has to be kept in mind on both sides.
    std::string FlyingObjecetAd;
    std::string UnlockMergeGrid;
    std::string UnlockMergeGridAd;
    std::string EquipStoreUnlockItem;
    std::string EquipStoreUnlockItemAd;
    std::string GetSpeedUpItem;
    std::string MergeNewLevelRewardAd;
    std::string TigerMachineAd1;
    std::string TigerMachineAd2;
    std::string TurntableAd;
    std::string PetrolTradeAd;
    std::string GemTradeAd;
    std::string UnlockGarageSpotAd;

    KIV_TABLE_ROW(DocDesignEventConfig)
    template <class R = DocDesignEventConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("RaceComplete", &R::RaceComplete),
            Field("MergeLevelUp", &R::MergeLevelUp),
            Field("IncomeUpgrade", &R::IncomeUpgrade),
            Field("DrawItemAd", &R::DrawItemAd),
            Field("IncomeUpgradeAd", &R::IncomeUpgradeAd),
            Field("SidebarAd", &R::SidebarAd),
            Field("FlyingObjecetAd", &R::FlyingObjecetAd),
            Field("UnlockMergeGrid", &R::UnlockMergeGrid),
            Field("UnlockMergeGridAd", &R::UnlockMergeGridAd),
            Field("EquipStoreUnlockItem", &R::EquipStoreUnlockItem),
            Field("EquipStoreUnlockItemAd", &R::EquipStoreUnlockItemAd),
            Field("GetSpeedUpItem", &R::GetSpeedUpItem),
            Field("MergeNewLevelRewardAd", &R::MergeNewLevelRewardAd),
            Field("TigerMachineAd1", &R::TigerMachineAd1),
            Field("TigerMachineAd2", &R::TigerMachineAd2),
            Field("TurntableAd", &R::TurntableAd),
            Field("PetrolTradeAd", &R::PetrolTradeAd),
            Field("GemTradeAd", &R::GemTradeAd),
            Field("UnlockGarageSpotAd", &R::UnlockGarageSpotAd),
        };
    }
};

// Item ids and equipment lists held in a single row. Of the two lists, BaseEquipmentList must have
// an entry, while GarageEquipmentList may be empty.
struct DocItemConfig {
    int32_t NormalChestId = 0;
    int32_t PremiumChestId = 0;
    // Declared against both TbProp and TbItem, so a single id is expected to have a row in each of
    // them.
    int32_t SpeedUpItemId = 0;
    std::vector<EquipmentType> BaseEquipmentList;
    std::vector<EquipmentType> GarageEquipmentList;

    KIV_TABLE_ROW(DocItemConfig)
    template <class R = DocItemConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("NormalChestId", &R::NormalChestId),
            Field("PremiumChestId", &R::PremiumChestId),
            Field("SpeedUpItemId", &R::SpeedUpItemId).Ref("TbProp").Also("TbItem"),
            Field("BaseEquipmentList", &R::BaseEquipmentList).Check(&CheckBaseEquipmentList),
            Field("GarageEquipmentList", &R::GarageEquipmentList),
        };
    }
};

// The two strings follow the pattern of AssetName and RegistryName in TbNumberUnit below.
// Reference rules such as Ref("TbItem") use the mixed-case spelling, so renaming a table also
// means changing the rules that name it.
KIV_ONE_ROW_TABLE(TbAudioConfig, AudioConfig, "tbaudioconfig", "TbAudioConfig")
KIV_ONE_ROW_TABLE(TbCommonConfig, CommonConfig, "tbcommonconfig", "TbCommonConfig")
KIV_ONE_ROW_TABLE(TbDesignEventConfig, DocDesignEventConfig, "tbdesigneventconfig", "TbDesignEventConfig")
KIV_ONE_ROW_TABLE(TbItemConfig, DocItemConfig, "tbitemconfig", "TbItemConfig")
KIV_KEYED_TABLE(TbRewardRewardPack, DocRewardPack, Id, "tbrewardrewardpack", "TbRewardRewardPack")
KIV_ONE_ROW_TABLE(TbAdEventConfig, DocAdEventConfig, "tbadeventconfig", "TbAdEventConfig")
// Keyed by Id, with a second index by Symbol.
class TbNumberUnit final : public KeyedTable<DocNumberUnit, &DocNumberUnit::Id> {
public:
    static constexpr std::string_view AssetName = "tbnumberunit";
    static constexpr std::string_view RegistryName = "TbNumberUnit";
    static constexpr std::string_view KeyName = "Id";
    // Names the same member as the base class's template argument and KeyName; the three have to
    // change together.
    static constexpr auto KeyMember = &DocNumberUnit::Id;
    // Throws TableLoadError when two rows share a symbol, so no table object results from such
    // data.
    explicit TbNumberUnit(TableByteReader& reader);
    ~TbNumberUnit();

    using KeyedTable::Get;
    using KeyedTable::GetOrDefault;
    // Declaring these string overloads hides the base versions of the same names; the using
    // declarations above bring lookup by Id back. For an unknown symbol Get throws
    // TableKeyNotFound, while GetOrDefault returns null.
    const DocNumberUnit& Get(const std::string& symbol) const;
    const DocNumberUnit* GetOrDefault(const std::string& symbol) const;
    const std::unordered_map<std::string, const DocNumberUnit*>& DataMapBySymbol() const { return bySymbol_; }

private:
    // Meant to run once, at the end of construction. A second run over the same rows would find
    // their symbols already present and throw.
    void PostInit();

    // Holds addresses of rows in DataList() and owns none of them, so those rows must not move or
    // be removed while the index is in use.
    std::unordered_map<std::string, const DocNumberUnit*> bySymbol_;
};


} // namespace Quarvel
