#pragma once
// The tables of Tables in load order, for code that walks all of them (the table generator, the
// tests). Kept out of Tables.h: the list is costly to compile and most readers never need it.
#include "tables/Tables.h"

namespace Quarvel {

// The members of Tables, walked with the same small tuple as a row's fields.
inline constexpr TableFieldList TableMembers{
                          &Tables::TbAudioConfig,
                          &Tables::TbAvailable,
                          &Tables::TbBeginnerGuideStep,
                          &Tables::TbBeginnerGuide,
                          &Tables::TbGuide,
                          &Tables::TbGuideConfig,
                          &Tables::TbCityEscapeConfig,
                          &Tables::TbCityEscape,
                          &Tables::TbCommonConfig,
                          &Tables::TbDesignEventConfig,
                          &Tables::TbFeature,
                          &Tables::TbFlyingObject,
                          &Tables::TbFlyingObjectConfig,
                          &Tables::TbGarageSpotConfig,
                          &Tables::TbGarageSpot,
                          &Tables::TbIdleConfig,
                          &Tables::TbItemConfig,
                          &Tables::TbItem,
                          &Tables::TbItemIcon,
                          &Tables::TbProp,
                          &Tables::TbEquipment,
                          &Tables::TbItemReward,
                          &Tables::TbMapConfig,
                          &Tables::TbMap,
                          &Tables::TbMergeConfig,
                          &Tables::TbMergeGridGroup,
                          &Tables::TbMergeGrid,
                          &Tables::TbMerge,
                          &Tables::TbMergeLevel,
                          &Tables::TbOfflineRevenueConfig,
                          &Tables::TbQuestConfig,
                          &Tables::TbQuest,
                          &Tables::TbRaceConfig,
                          &Tables::TbRace,
                          &Tables::TbRaceItem,
                          &Tables::TbRaceRank,
                          &Tables::TbRateConfig,
                          &Tables::TbRewardRewardPack,
                          &Tables::TbSpawn,
                          &Tables::TbStageConfig,
                          &Tables::TbPetrolConfig,
                          &Tables::TbChapter,
                          &Tables::TbStage,
                          &Tables::TbSubStage,
                          &Tables::TbRank,
                          &Tables::TbTigerMachine,
                          &Tables::TbRemoveAd,
                          &Tables::TbGemAd,
                          &Tables::TbPetrolAd,
                          &Tables::TbTimeWrap,
                          &Tables::TbProfitBoost,
                          &Tables::TbStoreConfig,
                          &Tables::TbTurntableConfig,
                          &Tables::TbTurntableReward,
                          &Tables::TbUnitConfig,
                          &Tables::TbUnit,
                          &Tables::TbUnitAI,
                          &Tables::TbStatusEffect,
                          &Tables::TbSkill,
                          &Tables::TbAnim,
                          &Tables::TbUnitInfo,
                          &Tables::TbWorkShop,
                          &Tables::TbWorkShopConfig,
                          &Tables::TbStorageGrid,
                          &Tables::TbEquipStorePage,
                          &Tables::TbEquipStoreItem,
                          &Tables::TbWorld,
                          &Tables::TbWorldEnvironment,
                          &Tables::TbWorldConfig,
                          &Tables::TbAdConfig,
                          &Tables::TbAdEventConfig,
                          &Tables::TbSideBarAd,
                          &Tables::TbL10N,
                          &Tables::TbNumberUnit
};

// Calls f(table) for every table of `tables` in load order.
template <class F>
void ForEachTable(const Tables& tables, F&& f) {
    TableMembers.ForEach([&](auto member) { f(tables.*member); });
}

} // namespace Quarvel
