/*
 * Declares the rows of a three-level progression that is linked by ids instead of pointers. A
 * chapter's StartId leads to a stage, a stage's StartId leads to a sub-stage, and NextId continues
 * along the same level. A stage also names its map, and a sub-stage names an enemy unit and holds
 * its rewards by value. The tables at the end are keyed by Id, so following a link means a lookup
 * in the table concerned.
 */
#pragma once
// Chapters, stages, sub-stages and the 3D maps.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// With StartId 101, a chapter begins at stage 101; if that stage has NextId 102, stage 102
// follows. StartId therefore belongs to TbStage, while PreId and NextId stay within chapters.
struct DocChapter {
    int32_t Id = 0;
    std::string Name;
    int32_t PreId = 0;
    int32_t NextId = 0;
    int32_t StartId = 0;
    std::string Path;
    float TrackLength = 0;
    int32_t WorldEnvironmentId = 0;

    KIV_TABLE_ROW(DocChapter)
    template <class R = DocChapter>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name).L10NKey(),
            Field("PreId", &R::PreId).RefOwn(),
            Field("NextId", &R::NextId).Chain(),
            Field("StartId", &R::StartId).Ref("TbStage"),
            Field("Path", &R::Path),
            Field("TrackLength", &R::TrackLength),
            Field("WorldEnvironmentId", &R::WorldEnvironmentId).RefOpt("WorldConfig.TbWorldEnvironment"),
        };
    }
};

struct DocStage {
    int32_t Id = 0;
    std::string Name;
    // The type is qualified because the member has the same name and would otherwise clash with it
    // inside the struct.
    Quarvel::StageType StageType{};
    int32_t PreId = 0;
    int32_t NextId = 0;
    int32_t StartId = 0;
    std::string MapIcon;
    int32_t MapId = 0;

    KIV_TABLE_ROW(DocStage)
    template <class R = DocStage>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("StageType", &R::StageType),
            Field("PreId", &R::PreId).RefOwn(),
            Field("NextId", &R::NextId).Chain(),
            Field("StartId", &R::StartId).Ref("TbSubStage"),
            Field("MapIcon", &R::MapIcon).AssetKey(),
            Field("MapId", &R::MapId).Ref("TbMap"),
        };
    }
};

// Has its own StageType, and no rule compares it with that of the parent stage. PreId carries no
// reference rule here, unlike in chapters and stages.
struct DocSubStage {
    int32_t Id = 0;
    std::string Name;
    int32_t PreId = 0;
    int32_t NextId = 0;
    Quarvel::StageType StageType{};
    float TrackLength = 0;
    int32_t EnemyId = 0;
    // Both reward lists are declared with a minimum of one entry, so a loss needs a reward row
    // too.
    std::vector<DocReward> WinRewards;
    std::vector<DocReward> LoseRewards;
    int32_t Intensity = 0;

    KIV_TABLE_ROW(DocSubStage)
    template <class R = DocSubStage>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("PreId", &R::PreId),
            Field("NextId", &R::NextId).Chain(),
            Field("StageType", &R::StageType),
            Field("TrackLength", &R::TrackLength),
            Field("EnemyId", &R::EnemyId).Ref("TbUnit"),
            Field("WinRewards", &R::WinRewards).MinCount(1),
            Field("LoseRewards", &R::LoseRewards).MinCount(1),
            Field("Intensity", &R::Intensity),
        };
    }
};

struct DocMap {
    int32_t Id = 0;
    std::string Name;
    std::string Path;
    Vector3 CameraFirstPos;
    Vector3 CameraPos;
    Vector3 CameraRotation;
    // No rule compares the two ranges, so the order of minimum and maximum rests on the data.
    Vector3 OffsetMinRange;
    Vector3 OffsetMaxRange;
    float ViewSize = 0;
    bool CanTouchMove = false;
    // Strings and floats are kept in separate lists with no minimum count; check the size of each
    // before indexing.
    std::vector<std::string> Params;
    std::vector<float> Params1;
    int32_t Stage = 0;
    std::string WeatherIcon;
    std::string StageBg;

    KIV_TABLE_ROW(DocMap)
    template <class R = DocMap>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name).L10NKey(),
            Field("Path", &R::Path).AssetKey(),
            Field("CameraFirstPos", &R::CameraFirstPos),
            Field("CameraPos", &R::CameraPos),
            Field("CameraRotation", &R::CameraRotation),
            Field("OffsetMinRange", &R::OffsetMinRange),
            Field("OffsetMaxRange", &R::OffsetMaxRange),
            Field("ViewSize", &R::ViewSize),
            Field("CanTouchMove", &R::CanTouchMove),
            Field("Params", &R::Params),
            Field("Params1", &R::Params1),
            Field("Stage", &R::Stage),
            Field("WeatherIcon", &R::WeatherIcon).AssetKey(),
            Field("StageBg", &R::StageBg).AssetKey(),
        };
    }
};

// Reference rules spell these tables by the last string, as in Ref("TbMap").
KIV_KEYED_TABLE(TbMap, DocMap, Id, "tbmap", "TbMap")
KIV_KEYED_TABLE(TbChapter, DocChapter, Id, "tbchapter", "TbChapter")
KIV_KEYED_TABLE(TbStage, DocStage, Id, "tbstage", "TbStage")
KIV_KEYED_TABLE(TbSubStage, DocSubStage, Id, "tbsubstage", "TbSubStage")

} // namespace Quarvel
