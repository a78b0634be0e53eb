/*
 * Lays out the merge board as linked rows instead of fixed lists. Cells and cell groups form two
 * chains through NextId, and the single DocMergeConfig row names the first row of both. A cell may
 * also point to a group, so board layout and grouping can be edited separately. Merging itself is
 * a step from one item id to another in DocMerge, while storage cells form a chain in a table of
 * their own.
 */
#pragma once
// The merge board: merge lines, draw costs, board cells and groups, draw levels and storage cells.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

struct DocMerge {
    int32_t Id = 0;
    // The item that a merge leads to. It is an optional reference, so a line can end. It points at
    // TbItem and not at TbMerge, so the resulting item does not need a merge row of its own.
    int32_t MergeItemId = 0;

    KIV_TABLE_ROW(DocMerge)
    template <class R = DocMerge>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id).Ref("TbItem"),
            Field("MergeItemId", &R::MergeItemId).RefOpt("TbItem"),
        };
    }
};

// Some members have odd spellings, such as ForgingdAddValue and CreatItemAddExp. The quoted column
// name repeats the spelling, so a rename in one place has to be made in the other and in the table
// data.
struct DocMergeConfig {
    // Entry point of the cell chain; code that walks the board starts here and follows
    // DocMergeGrid.NextId. MergeGridGroupStartId does the same for the groups.
    int32_t MergeGridStartId = 0;
    int32_t MergeGridGroupStartId = 0;
    int32_t ZeroForgingCost = 0;
    int32_t BaseForgingCost = 0;
    int32_t ForgingModValue = 0;
    float ForgingdAddValue = 0;
    float ForgingModAddValue = 0;
    int32_t CreatItemAddExp = 0;
    int32_t MergeLevelRewardFeatureId = 0;
    DocReward MergeLevelAdReward;
    DocReward MergeLevelReward;
    int32_t MergeSupriseRewardFeatureId = 0;
    int32_t MergeSupriseRewardMaxCount = 0;
    int32_t MergeSupriseRewardDuration = 0;
    int32_t MergeAdDrawItemFeatureId = 0;
    float RecycleMul = 0;
    int32_t NewLevelItemRewardCount = 0;

    KIV_TABLE_ROW(DocMergeConfig)
    template <class R = DocMergeConfig>
    static constexpr auto Fields() {
        // The costs may be 0, but the two add values have to be above 0, so leaving them at their
        // default does not pass.
        return TableFieldList{
            Field("MergeGridStartId", &R::MergeGridStartId).Ref("TbMergeGrid"),
            Field("MergeGridGroupStartId", &R::MergeGridGroupStartId).Ref("TbMergeGridGroup"),
            Field("ZeroForgingCost", &R::ZeroForgingCost).NotNegative(),
            Field("BaseForgingCost", &R::BaseForgingCost).NotNegative(),
            Field("ForgingModValue", &R::ForgingModValue).NotNegative(), // 0: no special level
            Field("ForgingdAddValue", &R::ForgingdAddValue).Positive(),
            Field("ForgingModAddValue", &R::ForgingModAddValue).Positive(),
            Field("CreatItemAddExp", &R::CreatItemAddExp),
            Field("MergeLevelRewardFeatureId", &R::MergeLevelRewardFeatureId).Ref("TbFeature"),
            Field("MergeLevelAdReward", &R::MergeLevelAdReward),
            Field("MergeLevelReward", &R::MergeLevelReward),
            Field("MergeSupriseRewardFeatureId", &R::MergeSupriseRewardFeatureId).Ref("TbFeature"),
            Field("MergeSupriseRewardMaxCount", &R::MergeSupriseRewardMaxCount),
            Field("MergeSupriseRewardDuration", &R::MergeSupriseRewardDuration),
            Field("MergeAdDrawItemFeatureId", &R::MergeAdDrawItemFeatureId).Ref("TbFeature"),
            Field("RecycleMul", &R::RecycleMul),
            Field("NewLevelItemRewardCount", &R::NewLevelItemRewardCount),
        };
    }
};

struct DocMergeGrid {
    int32_t Id = 0;
    int32_t NextId = 0;
    DocUnlock UnlockInfo;
    // Optional, so a cell can stand outside the groups. The cell has an UnlockInfo of its own
    // besides the one its group carries.
    int32_t GroupId = 0;

    KIV_TABLE_ROW(DocMergeGrid)
    template <class R = DocMergeGrid>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("NextId", &R::NextId).Chain(),
            Field("UnlockInfo", &R::UnlockInfo),
            Field("GroupId", &R::GroupId).RefOpt("TbMergeGridGroup"),
        };
    }
};

// Must keep its own NextId chain: the order of groups is not derived from the order of cells.
struct DocMergeGridGroup {
    int32_t Id = 0;
    int32_t NextId = 0;
    DocUnlock UnlockInfo;

    KIV_TABLE_ROW(DocMergeGridGroup)
    template <class R = DocMergeGridGroup>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("NextId", &R::NextId).Chain(),
            Field("UnlockInfo", &R::UnlockInfo),
        };
    }
};

// Keyed by Level and not by an Id, so a lookup takes the level number itself.
struct DocMergeLevel {
    int32_t Level = 0;
    int32_t ItemCondition = 0;

    KIV_TABLE_ROW(DocMergeLevel)
    template <class R = DocMergeLevel>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Level", &R::Level),
            Field("ItemCondition", &R::ItemCondition),
        };
    }
};

// Has the same columns as DocMergeGridGroup but is a separate type with its own table, so a
// storage id and a group id may share a number without meaning the same row.
struct DocStorageGrid {
    int32_t Id = 0;
    int32_t NextId = 0;
    DocUnlock UnlockInfo;

    KIV_TABLE_ROW(DocStorageGrid)
    template <class R = DocStorageGrid>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("NextId", &R::NextId).Chain(),
            Field("UnlockInfo", &R::UnlockInfo),
        };
    }
};

// TbMergeConfig is a one-row table and takes no key; the others name theirs, which is Level for
// TbMergeLevel.
KIV_ONE_ROW_TABLE(TbMergeConfig, DocMergeConfig, "tbmergeconfig", "TbMergeConfig")
KIV_KEYED_TABLE(TbMergeGridGroup, DocMergeGridGroup, Id, "tbmergegridgroup", "TbMergeGridGroup")
KIV_KEYED_TABLE(TbMergeGrid, DocMergeGrid, Id, "tbmergegrid", "TbMergeGrid")
KIV_KEYED_TABLE(TbMerge, DocMerge, Id, "tbmerge", "TbMerge")
KIV_KEYED_TABLE(TbMergeLevel, DocMergeLevel, Level, "tbmergelevel", "TbMergeLevel")
KIV_KEYED_TABLE(TbStorageGrid, DocStorageGrid, Id, "tbstoragegrid", "TbStorageGrid")

} // namespace Quarvel
