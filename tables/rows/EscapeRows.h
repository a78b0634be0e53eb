/*
 * Describes the chase's levels, its single settings row and the display data of its cars, with the
 * rules their fields must meet. Levels refer to one another by id and to maps and units in other
 * tables; the settings row names a starting level and the cars taking part. Many lists have a
 * fixed minimum count, but three are sized against the rival count and go through check functions.
 * Those are declared before the structs because a Fields list takes their addresses.
 */
#pragma once
// The city-escape chase: its levels, its settings and the names of its cars.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

struct DocCityEscapeConfig;
struct DocCityEscapeConfig;
struct DocCityEscapeConfig;
std::string CheckNpcCarUnitList(const DocCityEscapeConfig& r);
std::string CheckNpcInitSpeedMul(const DocCityEscapeConfig& r);
std::string CheckRankMulList(const DocCityEscapeConfig& r);

struct DocCityEscape {
    int32_t Id = 0;
    std::string Name;
    int32_t PreId = 0;
    int32_t NextId = 0;
    int32_t MapId = 0;
    float GameTime = 0;
    // Refers to two tables: TbUnit for the car and TbUnitInfo for its name and pictures. Adding a
    // new enemy car therefore takes a row in each.
    int32_t EnemyId = 0;
    int32_t StarLevel = 0;
    std::vector<ObstacleType> ObstacleList;
    bool HasCurve = false;
    // The three curve lists need two entries each even when HasCurve is false, because MinCount is
    // given no link to that flag. A row without curves still has to fill them.
    std::vector<float> CurveDurationRange;
    std::vector<float> CurveIntervalRange;
    std::vector<int32_t> CurveCountRange;
    std::vector<DocReward> WinRewards;
    std::vector<DocReward> LoseRewards;

    KIV_TABLE_ROW(DocCityEscape)
    template <class R = DocCityEscape>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name).L10NKey(),
            Field("PreId", &R::PreId),
            Field("NextId", &R::NextId).Chain(),
            Field("MapId", &R::MapId).Ref("TbMap"),
            Field("GameTime", &R::GameTime),
            Field("EnemyId", &R::EnemyId).Ref("TbUnit").Also("TbUnitInfo"),
            Field("StarLevel", &R::StarLevel),
            Field("ObstacleList", &R::ObstacleList),
            Field("HasCurve", &R::HasCurve),
            Field("CurveDurationRange", &R::CurveDurationRange).MinCount(2),
            Field("CurveIntervalRange", &R::CurveIntervalRange).MinCount(2),
            Field("CurveCountRange", &R::CurveCountRange).MinCount(2),
            Field("WinRewards", &R::WinRewards).MinCount(1),
            Field("LoseRewards", &R::LoseRewards),
        };
    }
};

// The defaults alone are not a valid row: lists such as UnitZRange start empty but need at least
// two entries.
struct DocCityEscapeConfig {
    int32_t StartId = 0;
    int32_t FeatureId = 0;
    // Unlike the rivals, these cars need only a TbUnit row, not one in TbUnitInfo.
    std::vector<int32_t> PedestrianCarUnitList;
    // Stands before NpcNum although its check reads NpcNum, so a check made while the fields are
    // still being filled in this order would see a count of 0.
    std::vector<int32_t> NpcCarUnitList;
    // Drives the length of three lists. With 5 rivals there must be at least 5 cars, 5 speed
    // factors and 6 place bonuses, the sixth for the player. Raising it to 6 means extending all
    // three unless they have spare entries.
    int32_t NpcNum = 0;
    std::vector<float> NpcInitSpeedMul;
    float PedestrianCarSpeedMul = 0;
    float DestroyDistance = 0;
    // A minimum count sets no upper limit and does not compare the entries, so which of the two
    // range values is larger is left to the table data.
    std::vector<float> ObstacleCoolDownRange;
    float ObstacleDoNotAppear = 0;
    std::vector<float> UnitZRange;
    Vector3 UnitQuaternion;
    float UnitSpeedMul = 0;
    std::vector<float> TipsScaleRange;
    float TipGanTanHaoShowDistance = 0;
    float TipsShowDistance = 0;
    float PoliceInterval = 0;
    float PoliceRetreatDistance = 0;
    float PoliceFollowTime = 0;
    float InitUnitInterval = 0;
    float PoliceLightDistance = 0;
    float PoliceAppearDistance = 0;
    float HelicopterAppearDistance = 0;
    Vector3 HelicopterOffset;
    std::string HelicopterTemplate;
    int32_t BaseScore = 0;
    float GreatMul = 0;
    float PerfectMul = 0;
    float PoliceMul = 0;
    float HelicopterMul = 0;
    float PerfectDriftMul = 0;
    float ContinuousDodgingMul = 0;
    float SpeedLimitMul = 0;
    float SurpassNpcMul = 0;
    float KeepFirstMul = 0;
    float HitMul = 0;
    std::vector<float> RankMulList;
    // Needs six entries at least, while GearStartPositionList needs seven, so the two lists must
    // not be assumed to have equal length.
    std::vector<float> GearRangeList;
    std::vector<float> GearStartPositionList;
    float StageMoneyReward = 0;
    int32_t StageFinishReward = 0;
    // The only setting under the TimerMs rule; the other times and durations here carry no rule.
    float CityEscapeDuration = 0;
    int32_t MergeProgress = 0;
    int32_t ClearanceScheduleOneProgress = 0;
    int32_t TimeProgress = 0;
    int32_t MaxProgress = 0;
    int32_t ShowDuration = 0;
    float ShowFinalTipDistance = 0;
    float DodgeTime = 0;
    float ContinueDodgeTime = 0;
    float MaxSpeedTime = 0;
    float KeepFirstTime = 0;
    float NpcAccelerateTime = 0;
    float PlayerAccelerateTime = 0;
    float PoliceApproachMul = 0;
    float PoliceLeaveMul = 0;
    float PoliceVolume = 0;
    float HandleMul = 0;
    Vector3 RightSpeedUpPos;
    Vector3 LeftSpeedUpPos;
    Vector3 NormalSpeedUpPos;
    Vector3 RightSpeedUpRotate;
    Vector3 LeftSpeedUpRotate;
    // Needs at least one position. The count is not tied to NpcNum, so a list shorter than the
    // number of rivals passes.
    std::vector<Vector3> CarSpawnPosList;

    KIV_TABLE_ROW(DocCityEscapeConfig)
    template <class R = DocCityEscapeConfig>
    static constexpr auto Fields() {
        // TbCityEscapeConfig comes before TbCityEscape, TbUnit and TbUnitInfo in the load order,
        // so the ids here can be looked up only once those tables are built. The three Check
        // functions read this row alone and need no other table.
        return TableFieldList{
            Field("StartId", &R::StartId).RefOpt("TbCityEscape"),
            Field("FeatureId", &R::FeatureId),
            Field("PedestrianCarUnitList", &R::PedestrianCarUnitList).Ref("TbUnit").MinCount(1),
            Field("NpcCarUnitList", &R::NpcCarUnitList).Ref("TbUnit").Also("TbUnitInfo").Check(&CheckNpcCarUnitList),
            Field("NpcNum", &R::NpcNum),
            Field("NpcInitSpeedMul", &R::NpcInitSpeedMul).Check(&CheckNpcInitSpeedMul),
            Field("PedestrianCarSpeedMul", &R::PedestrianCarSpeedMul),
            Field("DestroyDistance", &R::DestroyDistance),
            Field("ObstacleCoolDownRange", &R::ObstacleCoolDownRange).MinCount(2),
            Field("ObstacleDoNotAppear", &R::ObstacleDoNotAppear),
            Field("UnitZRange", &R::UnitZRange).MinCount(2),
            Field("UnitQuaternion", &R::UnitQuaternion),
            Field("UnitSpeedMul", &R::UnitSpeedMul),
            Field("TipsScaleRange", &R::TipsScaleRange).MinCount(2),
            Field("TipGanTanHaoShowDistance", &R::TipGanTanHaoShowDistance),
            Field("TipsShowDistance", &R::TipsShowDistance).Positive(),
            Field("PoliceInterval", &R::PoliceInterval),
            Field("PoliceRetreatDistance", &R::PoliceRetreatDistance),
            Field("PoliceFollowTime", &R::PoliceFollowTime),
            Field("InitUnitInterval", &R::InitUnitInterval),
            Field("PoliceLightDistance", &R::PoliceLightDistance),
            Field("PoliceAppearDistance", &R::PoliceAppearDistance),
            Field("HelicopterAppearDistance", &R::HelicopterAppearDistance),
            Field("HelicopterOffset", &R::HelicopterOffset),
            Field("HelicopterTemplate", &R::HelicopterTemplate),
            Field("BaseScore", &R::BaseScore),
            Field("GreatMul", &R::GreatMul),
            Field("PerfectMul", &R::PerfectMul),
            Field("PoliceMul", &R::PoliceMul),
            Field("HelicopterMul", &R::HelicopterMul),
            Field("PerfectDriftMul", &R::PerfectDriftMul),
            Field("ContinuousDodgingMul", &R::ContinuousDodgingMul),
            Field("SpeedLimitMul", &R::SpeedLimitMul),
            Field("SurpassNpcMul", &R::SurpassNpcMul),
            Field("KeepFirstMul", &R::KeepFirstMul),
            Field("HitMul", &R::HitMul),
            Field("RankMulList", &R::RankMulList).Check(&CheckRankMulList),
            Field("GearRangeList", &R::GearRangeList).MinCount(6),
            Field("GearStartPositionList", &R::GearStartPositionList).MinCount(7),
            Field("StageMoneyReward", &R::StageMoneyReward),
            Field("StageFinishReward", &R::StageFinishReward),
            Field("CityEscapeDuration", &R::CityEscapeDuration).TimerMs(1000),
            Field("MergeProgress", &R::MergeProgress),
            Field("ClearanceScheduleOneProgress", &R::ClearanceScheduleOneProgress),
            Field("TimeProgress", &R::TimeProgress),
            Field("MaxProgress", &R::MaxProgress),
            Field("ShowDuration", &R::ShowDuration),
            Field("ShowFinalTipDistance", &R::ShowFinalTipDistance),
            Field("DodgeTime", &R::DodgeTime),
            Field("ContinueDodgeTime", &R::ContinueDodgeTime),
            Field("MaxSpeedTime", &R::MaxSpeedTime),
            Field("KeepFirstTime", &R::KeepFirstTime),
            Field("NpcAccelerateTime", &R::NpcAccelerateTime),
            Field("PlayerAccelerateTime", &R::PlayerAccelerateTime),
            Field("PoliceApproachMul", &R::PoliceApproachMul),
            Field("PoliceLeaveMul", &R::PoliceLeaveMul),
            Field("PoliceVolume", &R::PoliceVolume),
            Field("HandleMul", &R::HandleMul),
            Field("RightSpeedUpPos", &R::RightSpeedUpPos),
            Field("LeftSpeedUpPos", &R::LeftSpeedUpPos),
            Field("NormalSpeedUpPos", &R::NormalSpeedUpPos),
            Field("RightSpeedUpRotate", &R::RightSpeedUpRotate),
            Field("LeftSpeedUpRotate", &R::LeftSpeedUpRotate),
            Field("CarSpawnPosList", &R::CarSpawnPosList).MinCount(1),
        };
    }
};

// Adds a name, an icon and an avatar to a unit and shares its Id, so each row here needs a TbUnit
// row of the same Id. The reverse is not demanded by this list: a unit needs a row here when a
// level's EnemyId or the rival list names it.
struct DocUnitInfo {
    int32_t Id = 0;
    std::string UnitName;
    std::string UnitIcon;
    std::string UnitAvatar;

    KIV_TABLE_ROW(DocUnitInfo)
    template <class R = DocUnitInfo>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id).Ref("TbUnit"),
            Field("UnitName", &R::UnitName).L10NKey(),
            Field("UnitIcon", &R::UnitIcon).AssetKey(),
            Field("UnitAvatar", &R::UnitAvatar).AssetKey(),
        };
    }
};

// The asset name is the class name in lower case, as "tbcityescape" for TbCityEscape. The keyed
// tables name Id as their key; the settings table holds one row and names none.
KIV_ONE_ROW_TABLE(TbCityEscapeConfig, DocCityEscapeConfig, "tbcityescapeconfig", "TbCityEscapeConfig")
KIV_KEYED_TABLE(TbCityEscape, DocCityEscape, Id, "tbcityescape", "TbCityEscape")
KIV_KEYED_TABLE(TbUnitInfo, DocUnitInfo, Id, "tbunitinfo", "TbUnitInfo")

} // namespace Quarvel
