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


    Quarvel::TbAudioConfig TbAudioConfig;
    Quarvel::TbAvailable TbAvailable;
    Quarvel::TbBeginnerGuideStep TbBeginnerGuideStep;
    Quarvel::TbBeginnerGuide TbBeginnerGuide;
    Quarvel::TbGuide TbGuide;
    Quarvel::TbGuideConfig TbGuideConfig;
    Quarvel::TbCityEscapeConfig TbCityEscapeConfig;
    Quarvel::TbCityEscape TbCityEscape;
    Quarvel::TbCommonConfig TbCommonConfig;
    Quarvel::TbDesignEventConfig TbDesignEventConfig;
    Quarvel::TbFeature TbFeature;
    Quarvel::TbFlyingObject TbFlyingObject;
    Quarvel::TbFlyingObjectConfig TbFlyingObjectConfig;
    Quarvel::TbGarageSpotConfig TbGarageSpotConfig;
    Quarvel::TbGarageSpot TbGarageSpot;
    Quarvel::TbIdleConfig TbIdleConfig;
    Quarvel::TbItemConfig TbItemConfig;
    Quarvel::TbItem TbItem;
    Quarvel::TbItemIcon TbItemIcon;
    Quarvel::TbProp TbProp;
    Quarvel::TbEquipment TbEquipment;
    Quarvel::TbItemReward TbItemReward;
    Quarvel::TbMapConfig TbMapConfig;
    Quarvel::TbMap TbMap;
    Quarvel::TbMergeConfig TbMergeConfig;
    Quarvel::TbMergeGridGroup TbMergeGridGroup;
    Quarvel::TbMergeGrid TbMergeGrid;
    Quarvel::TbMerge TbMerge;
    Quarvel::TbMergeLevel TbMergeLevel;
    Quarvel::TbOfflineRevenueConfig TbOfflineRevenueConfig;
    Quarvel::TbQuestConfig TbQuestConfig;
    Quarvel::TbQuest TbQuest;
    Quarvel::TbRaceConfig TbRaceConfig;
    Quarvel::TbRace TbRace;
    Quarvel::TbRaceItem TbRaceItem;
    Quarvel::TbRaceRank TbRaceRank;
    Quarvel::TbRateConfig TbRateConfig;
    Quarvel::TbRewardRewardPack TbRewardRewardPack;
    Quarvel::TbSpawn TbSpawn;
    Quarvel::TbStageConfig TbStageConfig;
    Quarvel::TbPetrolConfig TbPetrolConfig;
    Quarvel::TbChapter TbChapter;
    Quarvel::TbStage TbStage;
    Quarvel::TbSubStage TbSubStage;
    Quarvel::TbRank TbRank;
    Quarvel::TbTigerMachine TbTigerMachine;
    Quarvel::TbRemoveAd TbRemoveAd;
    Quarvel::TbGemAd TbGemAd;
    Quarvel::TbPetrolAd TbPetrolAd;
    Quarvel::TbTimeWrap TbTimeWrap;
    Quarvel::TbProfitBoost TbProfitBoost;
    Quarvel::TbStoreConfig TbStoreConfig;
    Quarvel::TbTurntableConfig TbTurntableConfig;
    Quarvel::TbTurntableReward TbTurntableReward;
    Quarvel::TbUnitConfig TbUnitConfig;
    Quarvel::TbUnit TbUnit;
    Quarvel::TbUnitAI TbUnitAI;
    Quarvel::TbStatusEffect TbStatusEffect;
    Quarvel::TbSkill TbSkill;
    Quarvel::TbAnim TbAnim;
    Quarvel::TbUnitInfo TbUnitInfo;
    Quarvel::TbWorkShop TbWorkShop;
    Quarvel::TbWorkShopConfig TbWorkShopConfig;
    Quarvel::TbStorageGrid TbStorageGrid;
    Quarvel::TbEquipStorePage TbEquipStorePage;
    Quarvel::TbEquipStoreItem TbEquipStoreItem;
    WorldConfig::TbWorld TbWorld;
    WorldConfig::TbWorldEnvironment TbWorldEnvironment;
    WorldConfig::TbWorldConfig TbWorldConfig;
    Quarvel::TbAdConfig TbAdConfig;
    Quarvel::TbAdEventConfig TbAdEventConfig;
    Quarvel::TbSideBarAd TbSideBarAd;
    Quarvel::TbL10N TbL10N;
    Quarvel::TbNumberUnit TbNumberUnit;

private:
    void ResolveAll() const;
};

} // namespace Quarvel
