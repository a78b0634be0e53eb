/*
 * Describes table rows as plain structs whose Fields() lists tie a column name to a member and,
 * where needed, to a rule on its value. A rule on one value, such as Positive, sits in the list
 * itself. Rules that compare columns, weigh a whole list or accept a few enum cases go through
 * Check functions, which take the whole row and return an empty string when it passes or the
 * reason when it does not. The table macros at the end bind row structs to the names that Ref
 * strings point at, so a renamed table has to change in both places.
 */
#pragma once
// The beginner and dialog guides, quests, the rating prompt, the turntable and the slot machine.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// Steps lead to one another through NextId, while DocBeginnerGuide.StepId points into this table
// from the guide's side.
struct DocBeginnerGuideStep {
    int32_t Id = 0;
    int32_t NextId = 0;
    std::string Script;
    std::vector<int32_t> Params;

    KIV_TABLE_ROW(DocBeginnerGuideStep)
    template <class R = DocBeginnerGuideStep>
    static constexpr auto Fields() {
        // R is a template parameter so that &R::Id is resolved when Fields() is instantiated,
        // against the complete struct. A member left out of this list has no column name and no
        // rule.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("NextId", &R::NextId).Chain(),
            Field("Script", &R::Script),
            Field("Params", &R::Params),
        };
    }
};

struct DocBeginnerGuide {
    int32_t Id = 0;
    std::string Script;
    std::vector<int32_t> Params;
    int32_t StepId = 0;

    KIV_TABLE_ROW(DocBeginnerGuide)
    template <class R = DocBeginnerGuide>
    static constexpr auto Fields() {
        // StepId uses RefOpt where GuideFirstId uses Ref: it is declared as a reference that a
        // guide may go without.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Script", &R::Script),
            Field("Params", &R::Params),
            Field("StepId", &R::StepId).RefOpt("TbBeginnerGuideStep"),
        };
    }
};

struct DocGuide {
    int32_t Id = 0;
    int32_t NextId = 0;
    std::string Desc;
    int32_t LoadId = 0;

    KIV_TABLE_ROW(DocGuide)
    template <class R = DocGuide>
    static constexpr auto Fields() {
        // Desc holds a localisation key, not the text to show. RefOwn takes no table name, unlike
        // the Ref and RefOpt calls on other rows.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("NextId", &R::NextId).Chain(),
            Field("Desc", &R::Desc).L10NKey(),
            Field("LoadId", &R::LoadId).RefOwn(),
        };
    }
};

struct DocGuideConfig {
    // Picks the TbGuide row to start from; DocGuide.NextId leads on from there.
    int32_t GuideFirstId = 0;
    int32_t TapMaxCount = 0;
    float TapReduceTime = 0;
    float TapMaxTime = 0;

    KIV_TABLE_ROW(DocGuideConfig)
    template <class R = DocGuideConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("GuideFirstId", &R::GuideFirstId).Ref("TbGuide"),
            Field("TapMaxCount", &R::TapMaxCount).Positive(),
            Field("TapReduceTime", &R::TapReduceTime),
            Field("TapMaxTime", &R::TapMaxTime),
        };
    }
};

struct DocQuest {
    int32_t Id = 0;
    int32_t NextId = 0;
    QuestType Type{};
    std::string Info;
    std::string RewardIcon;
    int32_t Param = 0;
    int32_t Count = 0;
    DocReward Reward;

    KIV_TABLE_ROW(DocQuest)
    template <class R = DocQuest>
    static constexpr auto Fields() {
        // Count has to be above 0, so its default of 0 does not pass and the table must supply a
        // value.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("NextId", &R::NextId).Chain(),
            Field("Type", &R::Type),
            Field("Info", &R::Info).L10NKey(),
            Field("RewardIcon", &R::RewardIcon),
            Field("Param", &R::Param),
            Field("Count", &R::Count).Positive(),
            Field("Reward", &R::Reward),
        };
    }
};

struct DocQuestConfig {
    int32_t QuestFeatureId = 0;
    // Start of the quest chain, which goes on through DocQuest.NextId.
    int32_t FirstQuest = 0;
    int32_t QuestPopulateCount = 0;

    KIV_TABLE_ROW(DocQuestConfig)
    template <class R = DocQuestConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("QuestFeatureId", &R::QuestFeatureId),
            Field("FirstQuest", &R::FirstQuest).Ref("TbQuest"),
            Field("QuestPopulateCount", &R::QuestPopulateCount),
        };
    }
};

struct DocRateConfig {
    int32_t RateFeatureId = 0;

    KIV_TABLE_ROW(DocRateConfig)
    template <class R = DocRateConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("RateFeatureId", &R::RateFeatureId).Ref("TbFeature"),
        };
    }
};

// &CheckTurntableRotation does not depend on R, so it is looked up where Fields() is written and
// has to be declared before the struct. The checks take their row by reference, for which these
// incomplete types are enough.
struct DocTurntableConfig;
struct DocTurntableReward;
struct DocTurntable;
// Equal ends pass and give a fixed time. With a minimum of 3 and a maximum of 2.5 the text reads
// "is 2.500000, below RotationMinTime 3.000000", as std::to_string prints six decimals. A NaN at
// either end fails the comparison and is reported too.
std::string CheckTurntableRotation(const DocTurntableConfig& r);
// Works from a list of accepted types, so a new TurntableRewardType is refused until it is added
// there.
std::string CheckTurntableRewardType(const DocTurntableReward& r);
// Tests for an empty wheel first, since 360 % size would otherwise divide by zero. The int32_t
// weights add up in an int64_t, so large ones do not overflow the sum. Eight slices pass at 45
// degrees apart; seven fail, as 360 % 7 leaves 3.
std::string CheckTurntableWheel(const DocTurntable& r);

struct DocTurntableConfig {
    // Refers to a whole wheel: TbTurntableReward holds DocTurntable rows, not DocTurntableReward
    // rows.
    int32_t LuckyTurntableId = 0;
    int32_t RedoubleTurntableId = 0;
    int32_t DailyMaxTimes = 0;
    int32_t DailyFreeTimes = 0;
    int32_t FeatureId = 0;
    float FlickerIntervalTime = 0;
    int32_t FlickerCount = 0;
    int32_t ExtraTurnCount = 0;
    float RotationMinTime = 0;
    float RotationMaxTime = 0;

    KIV_TABLE_ROW(DocTurntableConfig)
    template <class R = DocTurntableConfig>
    static constexpr auto Fields() {
        // RotationMaxTime needs no Positive of its own, because RotationMinTime is above 0 and the
        // check keeps the maximum at or above it.
        return TableFieldList{
            Field("LuckyTurntableId", &R::LuckyTurntableId).Ref("TbTurntableReward"),
            Field("RedoubleTurntableId", &R::RedoubleTurntableId),
            Field("DailyMaxTimes", &R::DailyMaxTimes).Positive(),
            Field("DailyFreeTimes", &R::DailyFreeTimes).NotNegative(),
            Field("FeatureId", &R::FeatureId).Ref("TbFeature"),
            Field("FlickerIntervalTime", &R::FlickerIntervalTime).Positive(),
            Field("FlickerCount", &R::FlickerCount).NotNegative(),
            Field("ExtraTurnCount", &R::ExtraTurnCount).NotNegative(),
            Field("RotationMinTime", &R::RotationMinTime).Positive(),
            Field("RotationMaxTime", &R::RotationMaxTime).Check(&CheckTurntableRotation),
        };
    }
};

// One prize, stored by value inside a slice. No table here is keyed by its Id.
struct DocTurntableReward {
    int32_t Id = 0;
    TurntableRewardType Type{};
    std::string SpritePath;
    float Count = 0;
    int32_t Param = 0;

    KIV_TABLE_ROW(DocTurntableReward)
    template <class R = DocTurntableReward>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Type", &R::Type).Check(&CheckTurntableRewardType),
            Field("SpritePath", &R::SpritePath).AssetKey(),
            Field("Count", &R::Count).NotNegative(),
            Field("Param", &R::Param),
        };
    }
};

struct DocTurntableRewardProbability {
    DocTurntableReward Reward;
    // Counts against the sum over the wheel, so the weights need not add up to a fixed total. A
    // slice may have 0 as long as another one is above 0.
    int32_t Weight = 0;

    KIV_TABLE_ROW(DocTurntableRewardProbability)
    template <class R = DocTurntableRewardProbability>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Reward", &R::Reward),
            Field("Weight", &R::Weight).NotNegative(),
        };
    }
};

struct DocTurntable {
    int32_t Id = 0;
    std::vector<DocTurntableRewardProbability> Rewards;

    KIV_TABLE_ROW(DocTurntable)
    template <class R = DocTurntable>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Rewards", &R::Rewards).Check(&CheckTurntableWheel),
        };
    }
};

// Keeps several weight columns side by side in one row, so an entry can have 0 in one of them and
// still count in another.
struct DocTigerMachine {
    int32_t Id = 0;
    int32_t Index = 0;
    int32_t Weight = 0;
    int32_t AdWeight = 0;
    int32_t FirstWeight = 0;
    int32_t EscapeWeight = 0;
    int32_t EscapeAdWeight = 0;
    float DoubleReward = 0;
    float TripleReward = 0;
    std::string IconPath;
    TigerRewardType RewardType{};

    KIV_TABLE_ROW(DocTigerMachine)
    template <class R = DocTigerMachine>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Index", &R::Index),
            Field("Weight", &R::Weight).NotNegative(),
            Field("AdWeight", &R::AdWeight).NotNegative(),
            Field("FirstWeight", &R::FirstWeight).NotNegative(),
            Field("EscapeWeight", &R::EscapeWeight).NotNegative(),
            Field("EscapeAdWeight", &R::EscapeAdWeight).NotNegative(),
            Field("DoubleReward", &R::DoubleReward).NotNegative(),
            Field("TripleReward", &R::TripleReward).NotNegative(),
            Field("IconPath", &R::IconPath).AssetKey(),
            Field("RewardType", &R::RewardType),
        };
    }
};

// The third argument of a keyed table names its key member; a one-row table has none. The last
// string is the spelling that Ref and RefOpt use, as in Ref("TbQuest").
KIV_KEYED_TABLE(TbBeginnerGuideStep, DocBeginnerGuideStep, Id, "tbbeginnerguidestep", "TbBeginnerGuideStep")
KIV_KEYED_TABLE(TbBeginnerGuide, DocBeginnerGuide, Id, "tbbeginnerguide", "TbBeginnerGuide")
KIV_KEYED_TABLE(TbGuide, DocGuide, Id, "tbguide", "TbGuide")
KIV_ONE_ROW_TABLE(TbGuideConfig, DocGuideConfig, "tbguideconfig", "TbGuideConfig")
KIV_ONE_ROW_TABLE(TbQuestConfig, DocQuestConfig, "tbquestconfig", "TbQuestConfig")
KIV_KEYED_TABLE(TbQuest, DocQuest, Id, "tbquest", "TbQuest")
KIV_ONE_ROW_TABLE(TbRateConfig, DocRateConfig, "tbrateconfig", "TbRateConfig")
KIV_KEYED_TABLE(TbTigerMachine, DocTigerMachine, Id, "tbtigermachine", "TbTigerMachine")
KIV_ONE_ROW_TABLE(TbTurntableConfig, DocTurntableConfig, "tbturntableconfig", "TbTurntableConfig")
KIV_KEYED_TABLE(TbTurntableReward, DocTurntable, Id, "tbturntablereward", "TbTurntableReward")

} // namespace Quarvel
