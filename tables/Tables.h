#pragma once
// Every data table of the game, built once from the table assets.
#include "platform/ResourceFolder.h"
#include "tables/TableByteReader.h"
#include "tables/rows/AdRows.h"
#include "tables/rows/EscapeRows.h"
#include "tables/rows/GuideRows.h"
#include "tables/rows/ItemRows.h"
#include "tables/rows/L10NRows.h"
#include "tables/rows/MergeRows.h"
#include "tables/rows/RaceRows.h"
#include "tables/rows/SharedRows.h"
#include "tables/rows/StageRows.h"
#include "tables/rows/UnitRows.h"
#include "tables/rows/WorldRows.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quarvel {

// The 74 tables in load order, each as X(namespace, table class). The one place that lists them:
// the members of Tables, its construction, the walks of TableList.h and the table generator's
// sources all expand it.
#define KIV_TABLE_LIST(X) \
    X(Quarvel, TbAudioConfig) \
    X(Quarvel, TbAvailable) \
    X(Quarvel, TbBeginnerGuideStep) \
    X(Quarvel, TbBeginnerGuide) \
    X(Quarvel, TbGuide) \
    X(Quarvel, TbGuideConfig) \
    X(Quarvel, TbCityEscapeConfig) \
    X(Quarvel, TbCityEscape) \
    X(Quarvel, TbCommonConfig) \
    X(Quarvel, TbDesignEventConfig) \
    X(Quarvel, TbFeature) \
    X(Quarvel, TbFlyingObject) \
    X(Quarvel, TbFlyingObjectConfig) \
    X(Quarvel, TbGarageSpotConfig) \
    X(Quarvel, TbGarageSpot) \
    X(Quarvel, TbIdleConfig) \
    X(Quarvel, TbItemConfig) \
    X(Quarvel, TbItem) \
    X(Quarvel, TbItemIcon) \
    X(Quarvel, TbProp) \
    X(Quarvel, TbEquipment) \
    X(Quarvel, TbItemReward) \
    X(Quarvel, TbMapConfig) \
    X(Quarvel, TbMap) \
    X(Quarvel, TbMergeConfig) \
    X(Quarvel, TbMergeGridGroup) \
    X(Quarvel, TbMergeGrid) \
    X(Quarvel, TbMerge) \
    X(Quarvel, TbMergeLevel) \
    X(Quarvel, TbOfflineRevenueConfig) \
    X(Quarvel, TbQuestConfig) \
    X(Quarvel, TbQuest) \
    X(Quarvel, TbRaceConfig) \
    X(Quarvel, TbRace) \
    X(Quarvel, TbRaceItem) \
    X(Quarvel, TbRaceRank) \
    X(Quarvel, TbRateConfig) \
    X(Quarvel, TbRewardRewardPack) \
    X(Quarvel, TbSpawn) \
    X(Quarvel, TbStageConfig) \
    X(Quarvel, TbPetrolConfig) \
    X(Quarvel, TbChapter) \
    X(Quarvel, TbStage) \
    X(Quarvel, TbSubStage) \
    X(Quarvel, TbRank) \
    X(Quarvel, TbTigerMachine) \
    X(Quarvel, TbRemoveAd) \
    X(Quarvel, TbGemAd) \
    X(Quarvel, TbPetrolAd) \
    X(Quarvel, TbTimeWrap) \
    X(Quarvel, TbProfitBoost) \
    X(Quarvel, TbStoreConfig) \
    X(Quarvel, TbTurntableConfig) \
    X(Quarvel, TbTurntableReward) \
    X(Quarvel, TbUnitConfig) \
    X(Quarvel, TbUnit) \
    X(Quarvel, TbUnitAI) \
    X(Quarvel, TbStatusEffect) \
    X(Quarvel, TbSkill) \
    X(Quarvel, TbAnim) \
    X(Quarvel, TbUnitInfo) \
    X(Quarvel, TbWorkShop) \
    X(Quarvel, TbWorkShopConfig) \
    X(Quarvel, TbStorageGrid) \
    X(Quarvel, TbEquipStorePage) \
    X(Quarvel, TbEquipStoreItem) \
    X(WorldConfig, TbWorld) \
    X(WorldConfig, TbWorldEnvironment) \
    X(WorldConfig, TbWorldConfig) \
    X(Quarvel, TbAdConfig) \
    X(Quarvel, TbAdEventConfig) \
    X(Quarvel, TbSideBarAd) \
    X(Quarvel, TbL10N) \
    X(Quarvel, TbNumberUnit)

class Tables;

// The outcome of building the tables from a set of assets: the tables, or why there are none.
struct TablesLoadResult {
    std::unique_ptr<const Tables> tables;
    std::string error;

    explicit operator bool() const { return tables != nullptr; }
};

// All 74 tables, one member per table named as its class, in load order. Reach them through a
// `const Tables&`: nothing changes a table after it is built.
class Tables {
public:
    // Gives a reader over the bytes of the asset of that name, or nothing when there is none.
    using Loader = std::function<std::optional<TableByteReader>(const std::string& assetName)>;

    // Builds every table in load order; the first failure throws a TableError naming the table.
    explicit Tables(const Loader& loader);
    ~Tables();
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // Builds the tables from the assets of the resource folder ("tbaudioconfig", ...). Two assets of
    // one name, a missing asset or a broken one throw a TableError and build nothing.
    static std::unique_ptr<const Tables> Create(const std::vector<Platform::ResourceFile>& assets);
    // The same, with the failure as text instead of an exception.
    static TablesLoadResult LoadFrom(const std::vector<Platform::ResourceFile>& assets);

    // Hands the translator to every table and row; no field takes it, so nothing changes.
    void TranslateText(const TextTranslator& translator) const;

#define KIV_TABLE_MEMBER(Ns, Table) Ns::Table Table;
    KIV_TABLE_LIST(KIV_TABLE_MEMBER)
#undef KIV_TABLE_MEMBER

private:
    // The resolve pass, run once every table is built; the last member, so it runs last.
    bool ResolveAll() const;
    bool resolved_;
};

} // namespace Quarvel
