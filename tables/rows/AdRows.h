/*
 * Describes the rows of the advert, gift and store tables and the rules their fields must meet.
 * Each row struct pairs plain members with a Fields list, which ties a field name to a member and
 * chains its rules. Simple limits and references to other tables sit in that list; rules that
 * compare fields or look into a nested value go to check functions declared ahead of the structs.
 * The macros at the end bind each row type to its table class and asset name.
 */
#pragma once
// Interstitial pacing, side-bar boosts, flying gifts, advert offers, ad removal and the store.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// Rows whose Id must equal their Type: the feature finds its row by the type.
template <class E>
std::string IdMatchesType(int32_t id, E type) {
    // The enum is compared by its number: Id 3 with a type numbered 2 is a problem, and the text
    // gives both numbers.
    if (id == static_cast<int32_t>(type)) return {};
    return "Id " + std::to_string(id) + " differs from Type " + TableEnumText(type) + " (" +
           std::to_string(static_cast<int32_t>(type)) + ")";
}

// The rows are declared first because the checks take them by reference, which an incomplete type
// allows. The checks in turn must be declared before the structs, whose Fields lists take their
// addresses.
struct DocSideBarAd;
struct DocFlyingObject;
struct DocFlyingObjectConfig;
struct DocGemAd;
struct DocPetrolAd;
std::string CheckSideBarAdId(const DocSideBarAd& r);
std::string CheckSideBarAdType(const DocSideBarAd& r);
std::string CheckSideBarAdDailyMaxTime(const DocSideBarAd& r);
std::string CheckSideBarAdFreeDuration(const DocSideBarAd& r);
std::string CheckSideBarAdRewardValue(const DocSideBarAd& r);
std::string CheckFlyingObjectId(const DocFlyingObject& r);
std::string CheckFlyingObjectRewards(const DocFlyingObject& r);
std::string CheckFlyingObjectUIIndex(const DocFlyingObject& r);
std::string CheckFlyingObjectSpawnDuration(const DocFlyingObjectConfig& r);
std::string CheckGemAdReward(const DocGemAd& r);
std::string CheckPetrolAdReward(const DocPetrolAd& r);
struct DocAdConfig;
std::string CheckRestReward(const DocAdConfig& r);

struct DocAdConfig {
    int32_t AdInterstitialFeatureId = 0;
    int64_t AdInterstitialLoopSpawnDuration = 0;
    int64_t AdInterstitialLoopIdleSpeedUpDuration = 0;
    int32_t AdInterstitialUITipDuration = 0;
    int32_t SpeedUpMulValue = 0;
    int64_t HaveARestDuration = 0;
    DocCurrency HaveARestRewardValue;
    int32_t AdInterstitialNoThxCount = 0;
    int32_t AdInterstitialShowUICount = 0;

    KIV_TABLE_ROW(DocAdConfig)
    template <class R = DocAdConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("AdInterstitialFeatureId", &R::AdInterstitialFeatureId).Ref("TbFeature"),
            Field("AdInterstitialLoopSpawnDuration", &R::AdInterstitialLoopSpawnDuration).NotNegative(),
            Field("AdInterstitialLoopIdleSpeedUpDuration", &R::AdInterstitialLoopIdleSpeedUpDuration).NotNegative(),
            Field("AdInterstitialUITipDuration", &R::AdInterstitialUITipDuration).NotNegative(),
            Field("SpeedUpMulValue", &R::SpeedUpMulValue).Positive(),
            Field("HaveARestDuration", &R::HaveARestDuration).NotNegative(),
            Field("HaveARestRewardValue", &R::HaveARestRewardValue).Check(&CheckRestReward),
            Field("AdInterstitialNoThxCount", &R::AdInterstitialNoThxCount).NotNegative(),
            Field("AdInterstitialShowUICount", &R::AdInterstitialShowUICount),
        };
    }
};

// Id has to equal the number of Type, and Type has to be DoubleIncome or AutoTap, so only the
// numbers of those two types are valid Ids.
struct DocSideBarAd {
    int32_t Id = 0;
    ESideBarAdType Type{};
    int32_t FeatureId = 0;
    int32_t SpecialFeatureId = 0;
    int32_t DailyMaxTime = 0;
    int32_t FreeTime = 0;
    int32_t FreeDuration = 0;
    int32_t CoolDownDuration = 0;
    int32_t RewardDuration = 0;
    // The lower limit of 1 holds only for DoubleIncome, where a smaller multiplier would cut the
    // income; an AutoTap row may hold any value, the default 0 included.
    float RewardValue = 0;
    int32_t GemCost = 0;
    std::string SpritePath;

    KIV_TABLE_ROW(DocSideBarAd)
    template <class R = DocSideBarAd>
    static constexpr auto Fields() {
        // Id and RewardValue are judged against Type, and FreeDuration against FreeTime, so the
        // whole row must be filled before the checks run. A check of Id run straight after reading
        // Id would compare it with a Type still at its zero value.
        return TableFieldList{
            Field("Id", &R::Id).Check(&CheckSideBarAdId),
            Field("Type", &R::Type).Check(&CheckSideBarAdType),
            Field("FeatureId", &R::FeatureId).Ref("TbFeature"),
            Field("SpecialFeatureId", &R::SpecialFeatureId),
            Field("DailyMaxTime", &R::DailyMaxTime).Check(&CheckSideBarAdDailyMaxTime),
            Field("FreeTime", &R::FreeTime).NotNegative(),
            Field("FreeDuration", &R::FreeDuration).Check(&CheckSideBarAdFreeDuration),
            Field("CoolDownDuration", &R::CoolDownDuration).NotNegative(),
            Field("RewardDuration", &R::RewardDuration).Positive(),
            Field("RewardValue", &R::RewardValue).Check(&CheckSideBarAdRewardValue),
            Field("GemCost", &R::GemCost).NotNegative(),
            Field("SpritePath", &R::SpritePath),
        };
    }
};

struct DocFlyingObject {
    int32_t Id = 0;
    int32_t PreId = 0;
    int32_t NextId = 0;
    std::string Name;
    std::string Describe;
    EFlyingObjectType Type{};
    int32_t RewardDuration = 0;
    // Each flag stands beside its number, and at least one of the two flags must be set. A row
    // with Value 5 but both flags false is still a problem, because the check reads the flags
    // alone.
    bool HasValue = false;
    float Value = 0;
    bool HasRewardValue = false;
    float RewardValue = 0;
    std::string TemplatePath;
    // Runs from 0 to 4, one number for each art of the gift window; a sixth art needs the limit in
    // CheckFlyingObjectUIIndex raised as well.
    int32_t UIIndex = 0;
    std::string ImagePath;
    std::string IconPath;
    std::string IconPathLight;

    KIV_TABLE_ROW(DocFlyingObject)
    template <class R = DocFlyingObject>
    static constexpr auto Fields() {
        // The rule about the two flags is attached to HasRewardValue, so it is applied once
        // although it concerns HasValue too. ImagePath, unlike the template and icon paths, is not
        // marked as an asset key.
        return TableFieldList{
            Field("Id", &R::Id).Check(&CheckFlyingObjectId),
            Field("PreId", &R::PreId),
            Field("NextId", &R::NextId),
            Field("Name", &R::Name).L10NKey(),
            Field("Describe", &R::Describe).L10NKey(),
            Field("Type", &R::Type),
            Field("RewardDuration", &R::RewardDuration).NotNegative(),
            Field("HasValue", &R::HasValue),
            Field("Value", &R::Value).NotNegative(),
            Field("HasRewardValue", &R::HasRewardValue).Check(&CheckFlyingObjectRewards),
            Field("RewardValue", &R::RewardValue).NotNegative(),
            Field("TemplatePath", &R::TemplatePath).AssetKey(),
            Field("UIIndex", &R::UIIndex).Check(&CheckFlyingObjectUIIndex),
            Field("ImagePath", &R::ImagePath),
            Field("IconPath", &R::IconPath).AssetKey(),
            Field("IconPathLight", &R::IconPathLight).AssetKey(),
        };
    }
};

struct DocFlyingObjectConfig {
    int32_t FlyingObjectFeatureId = 0;
    // In milliseconds. The default 0 passes the check, while 50 does not.
    int64_t FlyingObjectSpawnDuration = 0;

    KIV_TABLE_ROW(DocFlyingObjectConfig)
    template <class R = DocFlyingObjectConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("FlyingObjectFeatureId", &R::FlyingObjectFeatureId).Ref("TbFeature"),
            Field("FlyingObjectSpawnDuration", &R::FlyingObjectSpawnDuration).Check(&CheckFlyingObjectSpawnDuration),
        };
    }
};

struct DocGemAd {
    int32_t Id = 0;
    int32_t MaxTimes = 0;
    // The first entry of the list supplies the Count that is paid, so the order of the rewards
    // matters and an empty list is a problem.
    DocRewardSet RewardSet;

    KIV_TABLE_ROW(DocGemAd)
    template <class R = DocGemAd>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("MaxTimes", &R::MaxTimes).NotNegative(),
            Field("RewardSet", &R::RewardSet).Check(&CheckGemAdReward),
        };
    }
};

struct DocPetrolAd {
    int32_t Id = 0;
    int32_t MaxTimes = 0;
    DocRewardSet RewardSet;

    KIV_TABLE_ROW(DocPetrolAd)
    template <class R = DocPetrolAd>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("MaxTimes", &R::MaxTimes).NotNegative(),
            Field("RewardSet", &R::RewardSet).Check(&CheckPetrolAdReward),
        };
    }
};

// DocStoreConfig names rows of this type by Id, for permanent removal and for removal over some
// days, so changing an Id here means changing it there.
struct DocRemoveAd {
    int32_t Id = 0;
    int32_t IapDataId = 0;
    DocRewardSet RewardSet;

    KIV_TABLE_ROW(DocRemoveAd)
    template <class R = DocRemoveAd>
    static constexpr auto Fields() {
        // RewardSet has no check here, so a removal offer may come with an empty reward list,
        // unlike the gem and petrol offers.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("IapDataId", &R::IapDataId),
            Field("RewardSet", &R::RewardSet),
        };
    }
};

struct DocStoreConfig {
    int32_t StoreFeatureId = 0;
    int32_t UIMainNoAdFeatureId = 0;
    int32_t UIMainAdGemFeatureId = 0;
    int32_t RemoveAllAdsPermanentlyId = 0;
    int32_t RemoveAllAdsForDaysId = 0;
    int64_t RemoveAdForDaysDuration = 0;
    int32_t GemAdSpawnDuration = 0;
    int32_t SaiBiAdSpawnDuration = 0;
    int32_t PetrolAdSpawnDuration = 0;
    int32_t UIGemLackGemId = 0;
    int32_t PerfectStartLapDataId = 0;
    int32_t PerfectStartFeatureId = 0;

    KIV_TABLE_ROW(DocStoreConfig)
    template <class R = DocStoreConfig>
    static constexpr auto Fields() {
        // The fields marked with Ref hold keys of other tables, TbFeature or TbRemoveAd.
        // UIMainNoAdFeatureId and UIMainAdGemFeatureId are plain numbers to this list.
        return TableFieldList{
            Field("StoreFeatureId", &R::StoreFeatureId).Ref("TbFeature"),
            Field("UIMainNoAdFeatureId", &R::UIMainNoAdFeatureId),
            Field("UIMainAdGemFeatureId", &R::UIMainAdGemFeatureId),
            Field("RemoveAllAdsPermanentlyId", &R::RemoveAllAdsPermanentlyId).Ref("TbRemoveAd"),
            Field("RemoveAllAdsForDaysId", &R::RemoveAllAdsForDaysId).Ref("TbRemoveAd"),
            Field("RemoveAdForDaysDuration", &R::RemoveAdForDaysDuration).Positive(),
            Field("GemAdSpawnDuration", &R::GemAdSpawnDuration).NotNegative(),
            Field("SaiBiAdSpawnDuration", &R::SaiBiAdSpawnDuration),
            Field("PetrolAdSpawnDuration", &R::PetrolAdSpawnDuration).NotNegative(),
            Field("UIGemLackGemId", &R::UIGemLackGemId),
            Field("PerfectStartLapDataId", &R::PerfectStartLapDataId),
            Field("PerfectStartFeatureId", &R::PerfectStartFeatureId).Ref("TbFeature"),
        };
    }
};

struct DocProfitBoost {
    int32_t Id = 0;
    int32_t Price = 0;
    DocRewardSet RewardSet;

    KIV_TABLE_ROW(DocProfitBoost)
    template <class R = DocProfitBoost>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Price", &R::Price).NotNegative(),
            Field("RewardSet", &R::RewardSet),
        };
    }
};

// The keyed macro also takes the member that serves as the key; the one-row macro has none. Each
// class named here must match its entry in KIV_TABLE_LIST, which declares a member of Tables from
// it, and its definition macro in the source file.
KIV_KEYED_TABLE(TbFlyingObject, DocFlyingObject, Id, "tbflyingobject", "TbFlyingObject")
KIV_ONE_ROW_TABLE(TbFlyingObjectConfig, DocFlyingObjectConfig, "tbflyingobjectconfig", "TbFlyingObjectConfig")
KIV_KEYED_TABLE(TbRemoveAd, DocRemoveAd, Id, "tbremovead", "TbRemoveAd")
KIV_KEYED_TABLE(TbGemAd, DocGemAd, Id, "tbgemad", "TbGemAd")
KIV_KEYED_TABLE(TbPetrolAd, DocPetrolAd, Id, "tbpetrolad", "TbPetrolAd")
KIV_KEYED_TABLE(TbProfitBoost, DocProfitBoost, Id, "tbprofitboost", "TbProfitBoost")
KIV_ONE_ROW_TABLE(TbStoreConfig, DocStoreConfig, "tbstoreconfig", "TbStoreConfig")
KIV_ONE_ROW_TABLE(TbAdConfig, DocAdConfig, "tbadconfig", "TbAdConfig")
KIV_KEYED_TABLE(TbSideBarAd, DocSideBarAd, Id, "tbsidebarad", "TbSideBarAd")

} // namespace Quarvel
