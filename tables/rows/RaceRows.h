/*
 * Describes two race modes that share little beyond the reward and map types of other tables.
 * DocStageConfig and DocRank serve the stage race and its leaderboard; DocRaceConfig, DocRace,
 * DocRaceItem and DocRaceRank serve the race series. In the series the config names a first race
 * and a first rank, and NextId leads from there to the next row. Lists that have to fit a fixed
 * shape are guarded by MinCount or by a Check function, so code that indexes them depends on the
 * row having passed those rules.
 */
#pragma once
// The stage race, its leaderboard, the race series and its ranks.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// Forward declarations for the checks below, which Fields() names by address and which therefore
// have to be declared before the structs.
struct DocStageConfig;
struct DocRace;
// Tests that Orange, Green and Red are present as keys; the times stored under them are not
// compared.
std::string CheckShiftColorTimes(const DocStageConfig& r);
// Pairs the two gem lists by index. Three spawn positions with two counts are refused, because the
// third position would have no count.
std::string CheckGemItemSpawnCount(const DocRace& r);
// Accepts both ends of the track, 0 and 1, and an empty list. The first value outside that range
// is reported with its position.
std::string CheckSpeedUpSpawnList(const DocRace& r);
// Applies the same range test as the speed-up list, so a change to the shared helper affects both.
std::string CheckGemItemSpawnList(const DocRace& r);

struct DocStageConfig {
    int32_t PlayerRankId = 0;
    int32_t FirstRank = 0;
    int32_t RankUpNeedCount = 0;
    int32_t RankUpRewardCount = 0;
    // MinCount(2) makes indexes 0 and 1 available once the row has passed; a longer list is
    // accepted as well.
    std::vector<int32_t> RandomAddScoreList;
    int32_t ChapterMapId = 0;
    int32_t ChapterFeatureId = 0;
    int32_t FirstChapterId = 0;
    int32_t NeedWinCount = 0;
    // The cool-downs are int64_t, unlike the scores and counts around them. DocRaceConfig has
    // members of the same names for the series, and a change to one set does not reach the other.
    int64_t NoviceCoolDown = 0;
    int64_t ProCoolDown = 0;
    int64_t EliteCoolDown = 0;
    int64_t InfernoCoolDown = 0;
    int64_t InfernoRepeatCoolDown = 0;
    int64_t WatchAdReduceCoolDown = 0;
    int32_t PerfectScore = 0;
    int32_t GreatScore = 0;
    int32_t HitScore = 0;
    int32_t PerSecondScore = 0;
    // The gear lists differ in length: GearRangeList and GearSpeedUpTimeList need at least 6
    // entries, GearStartPositionList and GearStartList at least 7. Index 6 is therefore good for
    // the latter two but may be out of range for the former.
    std::vector<float> GearRangeList;
    // Read it with at() or find(): on a std::map, operator[] would add a missing key with the
    // value 0 and hide the gap.
    std::map<ShiftType, float> ShiftColorTimeDict;
    std::vector<float> GearSpeedUpTimeList;
    std::vector<float> GearStartPositionList;
    float AiTimeMul = 0;
    float GearGreenMul = 0;
    std::vector<float> GearStartList;
    float OrangeFirstRange = 0;
    float GreenRange = 0;
    float OrangeSecondRange = 0;
    float StartTurnReduceMul = 0;
    float StartTurnAddMul = 0;
    float StageMoneyReward = 0;
    // MinCount(4) covers indexes 0 to 3. The entries are told apart by position, so their order in
    // the table matters.
    std::vector<int32_t> StagePhysical;
    float GuildStartPosition = 0;
    float RecommendedLevelSpeedMul = 0;

    KIV_TABLE_ROW(DocStageConfig)
    template <class R = DocStageConfig>
    static constexpr auto Fields() {
        // References leave this group of rows: TbMap and TbChapter must hold the ids given here,
        // and TbRank must hold PlayerRankId. RankUpNeedCount has to be above 0, while
        // RankUpRewardCount may be 0.
        return TableFieldList{
            Field("PlayerRankId", &R::PlayerRankId).Ref("TbRank"),
            Field("FirstRank", &R::FirstRank),
            Field("RankUpNeedCount", &R::RankUpNeedCount).Positive(),
            Field("RankUpRewardCount", &R::RankUpRewardCount).NotNegative(),
            Field("RandomAddScoreList", &R::RandomAddScoreList).MinCount(2),
            Field("ChapterMapId", &R::ChapterMapId).Ref("TbMap"),
            Field("ChapterFeatureId", &R::ChapterFeatureId),
            Field("FirstChapterId", &R::FirstChapterId).Ref("TbChapter"),
            Field("NeedWinCount", &R::NeedWinCount),
            Field("NoviceCoolDown", &R::NoviceCoolDown),
            Field("ProCoolDown", &R::ProCoolDown),
            Field("EliteCoolDown", &R::EliteCoolDown),
            Field("InfernoCoolDown", &R::InfernoCoolDown),
            Field("InfernoRepeatCoolDown", &R::InfernoRepeatCoolDown),
            Field("WatchAdReduceCoolDown", &R::WatchAdReduceCoolDown),
            Field("PerfectScore", &R::PerfectScore),
            Field("GreatScore", &R::GreatScore),
            Field("HitScore", &R::HitScore),
            Field("PerSecondScore", &R::PerSecondScore),
            Field("GearRangeList", &R::GearRangeList).MinCount(6),
            Field("ShiftColorTimeDict", &R::ShiftColorTimeDict).Check(&CheckShiftColorTimes),
            Field("GearSpeedUpTimeList", &R::GearSpeedUpTimeList).MinCount(6),
            Field("GearStartPositionList", &R::GearStartPositionList).MinCount(7),
            Field("AiTimeMul", &R::AiTimeMul),
            Field("GearGreenMul", &R::GearGreenMul),
            Field("GearStartList", &R::GearStartList).MinCount(7),
            Field("OrangeFirstRange", &R::OrangeFirstRange),
            Field("GreenRange", &R::GreenRange),
            Field("OrangeSecondRange", &R::OrangeSecondRange),
            Field("StartTurnReduceMul", &R::StartTurnReduceMul),
            Field("StartTurnAddMul", &R::StartTurnAddMul),
            Field("StageMoneyReward", &R::StageMoneyReward),
            Field("StagePhysical", &R::StagePhysical).MinCount(4),
            Field("GuildStartPosition", &R::GuildStartPosition),
            Field("RecommendedLevelSpeedMul", &R::RecommendedLevelSpeedMul),
        };
    }
};

// Belongs to the stage race and is not the same as DocRaceRank. It has no NextId, so its rows are
// not linked, and its Name is a localisation key.
struct DocRank {
    int32_t Id = 0;
    std::string Name;
    int32_t Rank = 0;
    int32_t Score = 0;
    int32_t UnitId = 0;

    KIV_TABLE_ROW(DocRank)
    template <class R = DocRank>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name).L10NKey(),
            Field("Rank", &R::Rank),
            Field("Score", &R::Score),
            Field("UnitId", &R::UnitId).Ref("TbUnit"),
        };
    }
};

struct DocRaceConfig {
    int32_t RaceFeatureId = 0;
    // Optional, as is FirstRaceRank, so code that starts a chain from either has to handle the
    // case of no first row.
    int32_t FirstRaceId = 0;
    int64_t RaceCoolDown = 0;
    float ItemSpeedUpMul = 0;
    float CrashSpeedDownMul = 0;
    float RaceCarSpeedMul = 0;
    int32_t FirstRaceRank = 0;
    // NeedWinCount is also a member of DocStageConfig; the two are stored separately, so the modes
    // can ask for different numbers of wins.
    int32_t NeedWinCount = 0;
    int64_t NoviceCoolDown = 0;
    int64_t ProCoolDown = 0;
    int64_t EliteCoolDown = 0;
    int64_t InfernoCoolDown = 0;
    int64_t InfernoRepeatCoolDown = 0;
    int64_t WatchAdReduceCoolDown = 0;

    KIV_TABLE_ROW(DocRaceConfig)
    template <class R = DocRaceConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("RaceFeatureId", &R::RaceFeatureId).Ref("TbFeature"),
            Field("FirstRaceId", &R::FirstRaceId).RefOpt("TbRace"),
            Field("RaceCoolDown", &R::RaceCoolDown),
            Field("ItemSpeedUpMul", &R::ItemSpeedUpMul),
            Field("CrashSpeedDownMul", &R::CrashSpeedDownMul),
            Field("RaceCarSpeedMul", &R::RaceCarSpeedMul),
            Field("FirstRaceRank", &R::FirstRaceRank).RefOpt("TbRaceRank"),
            Field("NeedWinCount", &R::NeedWinCount),
            Field("NoviceCoolDown", &R::NoviceCoolDown),
            Field("ProCoolDown", &R::ProCoolDown),
            Field("EliteCoolDown", &R::EliteCoolDown),
            Field("InfernoCoolDown", &R::InfernoCoolDown),
            Field("InfernoRepeatCoolDown", &R::InfernoRepeatCoolDown),
            Field("WatchAdReduceCoolDown", &R::WatchAdReduceCoolDown),
        };
    }
};

struct DocRace {
    int32_t Id = 0;
    std::string Name;
    int32_t NextId = 0;
    int32_t MapId = 0;
    // The type is written with its namespace because the member has the same name. Without it,
    // RaceType would change its meaning inside the struct, which the language does not allow.
    Quarvel::RaceType RaceType{};
    float TrackLength = 0;
    int32_t EnemyId = 0;
    int32_t EnemyRankId = 0;
    std::vector<std::string> ObstaclesEnableList;
    std::vector<int32_t> ObstaclesList;
    int32_t SpeedUpItemId = 0;
    // Fractions of the track, not distances: 0.25 is a quarter of the way along whatever
    // TrackLength is, so a change of length needs no new list.
    std::vector<float> SpeedUpSpawnList;
    bool GemMulEnable = false;
    int32_t GemItemId = 0;
    std::vector<float> GemItemSpawnList;
    // Entry i is the count for entry i of GemItemSpawnList. Insert or remove in both lists at the
    // same index; a change to one alone makes the lengths differ and fails the check.
    std::vector<int32_t> GemItemSpawnCount;
    std::vector<DocReward> WinRewards;
    std::vector<DocReward> LoseRewards;

    KIV_TABLE_ROW(DocRace)
    template <class R = DocRace>
    static constexpr auto Fields() {
        // SpeedUpItemId and GemItemId both refer to TbRaceItem, and ObstaclesList puts its
        // reference rule on a list of unit ids. The length test hangs on GemItemSpawnCount, so a
        // missing position is reported against the counts.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("NextId", &R::NextId).Chain(),
            Field("MapId", &R::MapId).Ref("TbMap"),
            Field("RaceType", &R::RaceType),
            Field("TrackLength", &R::TrackLength),
            Field("EnemyId", &R::EnemyId).Ref("TbUnit"),
            Field("EnemyRankId", &R::EnemyRankId),
            Field("ObstaclesEnableList", &R::ObstaclesEnableList),
            Field("ObstaclesList", &R::ObstaclesList).Ref("TbUnit"),
            Field("SpeedUpItemId", &R::SpeedUpItemId).Ref("TbRaceItem"),
            Field("SpeedUpSpawnList", &R::SpeedUpSpawnList).Check(&CheckSpeedUpSpawnList),
            Field("GemMulEnable", &R::GemMulEnable),
            Field("GemItemId", &R::GemItemId).Ref("TbRaceItem"),
            Field("GemItemSpawnList", &R::GemItemSpawnList).Check(&CheckGemItemSpawnList),
            Field("GemItemSpawnCount", &R::GemItemSpawnCount).Check(&CheckGemItemSpawnCount),
            Field("WinRewards", &R::WinRewards),
            Field("LoseRewards", &R::LoseRewards),
        };
    }
};

// Separate from DocItem: its ids are resolved in TbRaceItem, so an item id from TbItem does not
// fit SpeedUpItemId or GemItemId.
struct DocRaceItem {
    int32_t Id = 0;
    std::string Name;
    int32_t Value = 0;
    std::string Path;

    KIV_TABLE_ROW(DocRaceItem)
    template <class R = DocRaceItem>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("Value", &R::Value),
            Field("Path", &R::Path),
        };
    }
};

// The rank ladder of the series. Ranks follow one another through NextId, so their order does not
// rest on Id or on the Rank number.
struct DocRaceRank {
    int32_t Id = 0;
    int32_t NextId = 0;
    int32_t Condition = 0;
    std::string Name;
    int32_t Rank = 0;
    std::string IconTemplatePath;
    // A list, so one rank can give several rewards; no minimum is set for its length.
    std::vector<DocReward> Rewards;

    KIV_TABLE_ROW(DocRaceRank)
    template <class R = DocRaceRank>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("NextId", &R::NextId).Chain(),
            Field("Condition", &R::Condition),
            Field("Name", &R::Name),
            Field("Rank", &R::Rank),
            Field("IconTemplatePath", &R::IconTemplatePath),
            Field("Rewards", &R::Rewards),
        };
    }
};

// The two configs are one-row tables without a key. TbRank and TbRaceRank are easily mixed up:
// Ref("TbRank") leads to DocRank and RefOpt("TbRaceRank") to DocRaceRank.
KIV_ONE_ROW_TABLE(TbRaceConfig, DocRaceConfig, "tbraceconfig", "TbRaceConfig")
KIV_KEYED_TABLE(TbRace, DocRace, Id, "tbrace", "TbRace")
KIV_KEYED_TABLE(TbRaceItem, DocRaceItem, Id, "tbraceitem", "TbRaceItem")
KIV_KEYED_TABLE(TbRaceRank, DocRaceRank, Id, "tbracerank", "TbRaceRank")
KIV_ONE_ROW_TABLE(TbStageConfig, DocStageConfig, "tbstageconfig", "TbStageConfig")
KIV_KEYED_TABLE(TbRank, DocRank, Id, "tbrank", "TbRank")

} // namespace Quarvel
