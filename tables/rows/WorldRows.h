/*
 * Declares the rows of the idle, offline revenue, petrol, map and world tables together with the
 * rules on their values. Each row struct pairs plain members, which start at zero or empty, with a
 * static Fields() list that ties a key string to a member pointer and attaches rules such as a
 * bound, a check function or a reference to another table. The table macros then bind a row type
 * to a table type and its names. References go by table name as text: the world config names a
 * world, a world its environment, an environment its map.
 */
#pragma once
// Worlds and their environments, the idle world, offline revenue, petrol and the world view clips.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// Declared ahead of its body because the checks below take the row by reference, for which an
// incomplete type is enough, and Fields() inside the struct needs the checks declared before it
// can take their addresses.
struct DocIdleConfig;
// The idle values that count, step or grow by whole units: each at least 1.
std::string CheckTapCountAtLeastOne(const DocIdleConfig& r);
std::string CheckTapDurationAtLeastOne(const DocIdleConfig& r);
std::string CheckLevelZeroValueAtLeastOne(const DocIdleConfig& r);
std::string CheckLevelBaseValueAtLeastOne(const DocIdleConfig& r);
std::string CheckLevelUpMulAtLeastOne(const DocIdleConfig& r);
std::string CheckLevelUpCostMulAtLeastOne(const DocIdleConfig& r);
std::string CheckCreditStepAtLeastOne(const DocIdleConfig& r);

// The zero defaults are not valid values for the checked members: a default-built row fails on
// TapCount, for one, with "is 0; it must be at least 1".
struct DocIdleConfig {
    int32_t TapSpeedUpFeatureId = 0;
    // Counted in milliseconds, as its check's message says.
    int64_t TapSpeedUpDuration = 0;
    int32_t TapCount = 0;
    float TapSpeedUpMul = 0;
    float TapSpeedUpLoopMapMul = 0;
    int64_t TapTipShowDuration = 0;
    float TapUnitZoomMul = 0;
    float TapUIZoomMul = 0;
    // The check messages call this the income of level 1 and InComeLevelBaseValue the income of
    // level 2, so the zero in the name is not the level shown in an error.
    int32_t InComeLevelZeroValue = 0;
    int32_t InComeLevelZeroCost = 0;
    int32_t InComeLevelBaseValue = 0;
    // Spelled Income where its neighbours have InCome. The key string in Fields() repeats this
    // spelling, so the two have to be kept in step with the data.
    int32_t IncomeLevelBaseCost = 0;
    // A factor of exactly 1 passes and keeps the income level. A stored 0.9 is refused and still
    // reads as 0.9 in the message, since %g rounds away the float's error.
    float InComeLevelUpMul = 0;
    float InComeLevelUpCostMul = 0;
    int32_t InComeLevelUpCondition1 = 0;
    int32_t LoopMapSpeed = 0;
    std::string IdleInComeGlobal3DUIPath;
    std::string IdleInComeGParticlePath;
    int32_t InComeLevelUpAdFeatureId = 0;

    KIV_TABLE_ROW(DocIdleConfig)
    template <class R = DocIdleConfig>
    static constexpr auto Fields() {
        // The key is text apart from the member pointer, so renaming a member leaves the key as it
        // was, and a new member is not described until it gets an entry. The loop map factor, the
        // two zoom factors, LoopMapSpeed and the two paths carry no rule here, so their readers
        // cannot count on a range. InComeLevelUpMul and InComeLevelUpCostMul have two rules each,
        // of which the check is the stricter: 0.5 is positive, yet below 1.
        return TableFieldList{
            Field("TapSpeedUpFeatureId", &R::TapSpeedUpFeatureId).Ref("TbFeature"),
            Field("TapSpeedUpDuration", &R::TapSpeedUpDuration).Check(&CheckTapDurationAtLeastOne),
            Field("TapCount", &R::TapCount).Check(&CheckTapCountAtLeastOne),
            Field("TapSpeedUpMul", &R::TapSpeedUpMul).Positive(),
            Field("TapSpeedUpLoopMapMul", &R::TapSpeedUpLoopMapMul),
            Field("TapTipShowDuration", &R::TapTipShowDuration).TimerMs(),
            Field("TapUnitZoomMul", &R::TapUnitZoomMul),
            Field("TapUIZoomMul", &R::TapUIZoomMul),
            Field("InComeLevelZeroValue", &R::InComeLevelZeroValue).Check(&CheckLevelZeroValueAtLeastOne),
            Field("InComeLevelZeroCost", &R::InComeLevelZeroCost).NotNegative(),
            Field("InComeLevelBaseValue", &R::InComeLevelBaseValue).Check(&CheckLevelBaseValueAtLeastOne),
            Field("IncomeLevelBaseCost", &R::IncomeLevelBaseCost).NotNegative(),
            Field("InComeLevelUpMul", &R::InComeLevelUpMul).Positive().Check(&CheckLevelUpMulAtLeastOne),
            Field("InComeLevelUpCostMul", &R::InComeLevelUpCostMul).Positive().Check(&CheckLevelUpCostMulAtLeastOne),
            Field("InComeLevelUpCondition1", &R::InComeLevelUpCondition1).Check(&CheckCreditStepAtLeastOne),
            Field("LoopMapSpeed", &R::LoopMapSpeed),
            Field("IdleInComeGlobal3DUIPath", &R::IdleInComeGlobal3DUIPath),
            Field("IdleInComeGParticlePath", &R::IdleInComeGParticlePath),
            Field("InComeLevelUpAdFeatureId", &R::InComeLevelUpAdFeatureId).Ref("TbFeature"),
        };
    }
};

// Only the feature id carries a rule in Fields(). The list puts no bound on the durations and
// multipliers, so code that divides by one of them has to deal with zero itself.
struct OfflineRevenueConfig {
    int32_t OfflineRevenueCalDuration = 0;
    int32_t OfflineRevenueMaxDuration = 0;
    int32_t OfflineRevenueMul = 0;
    int32_t OfflineRevenueAdMul = 0;
    int32_t OfflineRevenueFeatureId = 0;

    KIV_TABLE_ROW(OfflineRevenueConfig)
    template <class R = OfflineRevenueConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("OfflineRevenueCalDuration", &R::OfflineRevenueCalDuration),
            Field("OfflineRevenueMaxDuration", &R::OfflineRevenueMaxDuration),
            Field("OfflineRevenueMul", &R::OfflineRevenueMul),
            Field("OfflineRevenueAdMul", &R::OfflineRevenueAdMul),
            Field("OfflineRevenueFeatureId", &R::OfflineRevenueFeatureId).Ref("TbFeature"),
        };
    }
};

// No entry in this row's list has a rule. The experience amounts are floats, while the level, the
// limits and the interval are whole numbers.
struct DocPetrolConfig {
    int32_t MaxLevel = 0;
    int32_t InitialPetrolQuantityLimit = 0;
    int64_t PetrolRecoveryInterval = 0;
    int32_t OneLevelAddLimitCount = 0;
    float InitialExp = 0;
    float PerLevelIncreaseExp = 0;
    float MergeAddExp = 0;
    float GainAccessoriesExp = 0;
    float GainCarExp = 0;
    float StageRepeatExp = 0;
    float StageBreakDifficultyExp = 0;

    KIV_TABLE_ROW(DocPetrolConfig)
    template <class R = DocPetrolConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("MaxLevel", &R::MaxLevel),
            Field("InitialPetrolQuantityLimit", &R::InitialPetrolQuantityLimit),
            Field("PetrolRecoveryInterval", &R::PetrolRecoveryInterval),
            Field("OneLevelAddLimitCount", &R::OneLevelAddLimitCount),
            Field("InitialExp", &R::InitialExp),
            Field("PerLevelIncreaseExp", &R::PerLevelIncreaseExp),
            Field("MergeAddExp", &R::MergeAddExp),
            Field("GainAccessoriesExp", &R::GainAccessoriesExp),
            Field("GainCarExp", &R::GainCarExp),
            Field("StageRepeatExp", &R::StageRepeatExp),
            Field("StageBreakDifficultyExp", &R::StageBreakDifficultyExp),
        };
    }
};

struct DocMapConfig {
    std::vector<std::string> CarSpeedUpClips;

    KIV_TABLE_ROW(DocMapConfig)
    template <class R = DocMapConfig>
    static constexpr auto Fields() {
        // Three is a lower bound, not an exact count: a row that meets the rule has entries 0 to 2
        // and may have more, while a default-built row has none.
        return TableFieldList{
            Field("CarSpeedUpClips", &R::CarSpeedUpClips).MinCount(3),
        };
    }
};

KIV_ONE_ROW_TABLE(TbIdleConfig, DocIdleConfig, "tbidleconfig", "TbIdleConfig")
KIV_ONE_ROW_TABLE(TbMapConfig, DocMapConfig, "tbmapconfig", "TbMapConfig")
KIV_ONE_ROW_TABLE(TbOfflineRevenueConfig, OfflineRevenueConfig, "tbofflinerevenueconfig", "TbOfflineRevenueConfig")
KIV_ONE_ROW_TABLE(TbPetrolConfig, DocPetrolConfig, "tbpetrolconfig", "TbPetrolConfig")

namespace WorldConfig {

struct DocWorldConfig {
    int32_t WorldStartId = 0;
    int32_t WorldBaseMul = 0;
    int32_t WorldIdMul = 0;
    int32_t WorldResetMul = 0;

    KIV_TABLE_ROW(DocWorldConfig)
    template <class R = DocWorldConfig>
    static constexpr auto Fields() {
        // The start id has to name a row of the world table; the three multipliers are unbounded
        // here.
        return TableFieldList{
            Field("WorldStartId", &R::WorldStartId).Ref("WorldConfig.TbWorld"),
            Field("WorldBaseMul", &R::WorldBaseMul),
            Field("WorldIdMul", &R::WorldIdMul),
            Field("WorldResetMul", &R::WorldResetMul),
        };
    }
};

struct DocWorld {
    int32_t Id = 0;
    int32_t PreId = 0;
    int32_t NextId = 0;
    int32_t EnvironmentId = 0;

    KIV_TABLE_ROW(DocWorld)
    template <class R = DocWorld>
    static constexpr auto Fields() {
        // PreId and NextId are plain numbers to this list; only the environment is tied to another
        // table.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("PreId", &R::PreId),
            Field("NextId", &R::NextId),
            Field("EnvironmentId", &R::EnvironmentId).Ref("WorldConfig.TbWorldEnvironment"),
        };
    }
};

struct DocWorldEnvironment {
    int32_t Id = 0;
    int32_t PreId = 0;
    int32_t NextId = 0;
    int32_t MapId = 0;

    KIV_TABLE_ROW(DocWorldEnvironment)
    template <class R = DocWorldEnvironment>
    static constexpr auto Fields() {
        // NextId carries a Chain rule here, unlike the field of the same name in DocWorld; PreId
        // has no rule in either row.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("PreId", &R::PreId),
            Field("NextId", &R::NextId).Chain(),
            Field("MapId", &R::MapId).Ref("TbMap"),
        };
    }
};

// The last argument is the dotted name that the Ref() strings above use, such as
// "WorldConfig.TbWorldEnvironment", so renaming a table means changing those strings too. The
// lower-case name joins namespace and table with an underscore instead. Both keyed tables take Id
// as their key.
KIV_KEYED_TABLE(TbWorld, DocWorld, Id, "worldconfig_tbworld", "WorldConfig.TbWorld")
KIV_KEYED_TABLE(TbWorldEnvironment, DocWorldEnvironment, Id, "worldconfig_tbworldenvironment",
                "WorldConfig.TbWorldEnvironment")
KIV_ONE_ROW_TABLE(TbWorldConfig, DocWorldConfig, "worldconfig_tbworldconfig", "WorldConfig.TbWorldConfig")

} // namespace WorldConfig

} // namespace Quarvel
