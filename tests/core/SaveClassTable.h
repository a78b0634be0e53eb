/*
 * Constant tables that state which classes a save may hold and how each one's members lie in the
 * file, as plain text kept apart from the classes that do the saving. The class tests start from a
 * row, split its member text into name and wire type, apply the renames, then add the appended
 * members at the end. That result is compared with what each registered class declares, and it
 * also drives a writer that builds records without using the class at all. Tags listed as not yet
 * built are skipped, and for those the test expects that no class is registered. The tables are
 * joined by tag alone, so a tag has to be the same number in each of them.
 */
#pragma once
// Every saved class of the game: tag, name and members in file order with their wire types.
// Written once from the format's class table; componentsDB, childrenDB and Id are Entity's.
#include <array>
#include <cstddef>
#include <string_view>

namespace SaveClassTable {

// One class of the format. Both fields of text point at string literals, so a row owns nothing and
// can be copied or kept freely. Rows are looked up by name with a linear search that returns the
// first match, so two rows of one name would hide the second.
struct Row {
    // Identifies the class in front of a referenced record. The test writer puts a tag below 250
    // in a single byte and casts a larger one to 16 bits for the wide form, so a value above 65535
    // would be cut. For example 1 is one byte, while 1001 takes the wide form. An object nested
    // directly in a member is written without its tag.
    int tag;
    // Compared exactly with the registered type's name, and with "Quarvel." put in front of it
    // against the full name. It is also how nested objects are resolved: the wire type
    // "WrapFeatureComponent object" loses its last seven characters and the rest must be the name
    // of a row. Renaming a class here therefore means changing each member text that nests it.
    std::string_view name;
    // Split at each comma followed by one space, then at the first space of every piece.
    // "numericDic map int32 to int64" thus gives the name numericDic and the wire type "map int32
    // to int64", spaces included. A comma without its space would glue two members into one, and a
    // wire type can't contain that separator itself. The order is the order of the values in the
    // record, so swapping two entries describes a different file.
    std::string_view members; // "name wire, name wire, ..."
};

// The class test expects exactly 98 rows, so adding or removing one means changing that number
// too. A record is a count byte followed by the values in the order given, with no names.
// CurrencyComponent, for example, is the count 4, then componentsDB, childrenDB, Id and money. The
// inherited members have no fixed position: Id is third there, fourth in SettingComponent, and
// GuideComponent puts curId before componentsDB. Each wire type must be one the test writer has
// bytes for, or the test fails. An object member must not lead back to its own class, since the
// writer follows nesting without a limit.
inline constexpr Row Rows[] = {
        {1, "Save", "componentsDB entity set, index int32, childrenDB entity set, Id int64, entities entity set"},
        {2, "NumericComponent", "componentsDB entity set, numericDic map int32 to int64, childrenDB entity set, Id int64"},
        {1001, "AvailableComponent", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isAvailable bool"},
        {1002, "ManualAvailableComponent", "componentsDB entity set, isManualAvailable bool, childrenDB entity set, Id int64"},
        {1003, "WrapUnlockComponent", "componentsDB entity set, isUnlock bool, childrenDB entity set, Id int64"},
        {1004, "WrapDailyTimes", "componentsDB entity set, times int32, childrenDB entity set, Id int64"},
        {1005, "WrapFeatureComponent", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, active bool"},
        {1006, "WrapLevelComponent", "componentsDB entity set, exp float32, childrenDB entity set, Id int64, level int32"},
        {1007, "WrapProgressComponent", "componentsDB entity set, progress int32, childrenDB entity set, Id int64, endProgress int32"},
        {1008, "WrapStarComponent", "componentsDB entity set, star int32, childrenDB entity set, Id int64, starProgress int32"},
        {1009, "ConfigIdComponent", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, preConfigId int32, nextConfigId int32"},
        {1010, "WrapRepeatedRestTimer", "componentsDB entity set, restTime int64, childrenDB entity set, Id int64, finishTime int64, hasTimer bool"},
        {1011, "WrapResetComponent", "componentsDB entity set, reset int32, childrenDB entity set, Id int64"},
        {1012, "OfflineRevenueComponent", "componentsDB entity set, childrenDB entity set, Id int64, cacheRewardValue float64"},
        {2001, "RoleComponent", "componentsDB entity set, childrenDB entity set, Id int64, lastLoginTime int64"},
        {2002, "CurrencyComponent", "componentsDB entity set, childrenDB entity set, Id int64, money float64"},
        {2011, "InGameStoreComponent", "componentsDB entity set, uiMainAdGemFeatureComponent WrapFeatureComponent object, childrenDB entity set, Id int64, uiMainNoAdFeatureComponent WrapFeatureComponent object"},
        {2012, "GemTradeAdItem", "componentsDB entity set, claimedRewardTimes int32, childrenDB entity set, Id int64, actionTimer WrapRepeatedRestTimer object"},
        {2013, "GemTradeComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {2018, "PetrolTradeAdItem", "componentsDB entity set, claimedRewardTimes int32, childrenDB entity set, Id int64, actionTimer WrapRepeatedRestTimer object"},
        {2019, "PetrolTradeComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {2021, "RemoveAdComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {2022, "RemoveAllAdsPermanentlyComponent", "componentsDB entity set, hasPurchased bool, childrenDB entity set, Id int64"},
        {2023, "RemoveAllAdsForDaysComponent", "componentsDB entity set, actionTimer WrapRepeatedRestTimer object, childrenDB entity set, Id int64"},
        {2024, "AdTicketTradeComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {2026, "PerfectStartComponent", "componentsDB entity set, isUnlock bool, childrenDB entity set, Id int64"},
        {3001, "AdComponent", "componentsDB entity set, isRemoveAll bool, childrenDB entity set, Id int64, isRemoveInterstitialPermanently bool, isRemoveInterstitial bool"},
        {3002, "AdInterstitialComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {3003, "AdTicketComponent", "componentsDB entity set, count int32, childrenDB entity set, Id int64"},
        {5001, "Unit", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9001, "GameStatsComponent", "componentsDB entity set, boolDict map int32 to bool, childrenDB entity set, Id int64, existDict map int32 to set of int32"},
        {9004, "TimeCycleComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9005, "DailyMidnightCycleComponent", "componentsDB entity set, expiredTimestamp int64, childrenDB entity set, Id int64"},
        {9006, "PlayerComponent", "componentsDB entity set, myId int64, childrenDB entity set, Id int64, languageType int32"},
        {9007, "SettingComponent", "componentsDB entity set, musicOn bool, childrenDB entity set, Id int64, soundOn bool, vibrationOn bool, languageType int32"},
        {9008, "Item", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, price float64"},
        {9009, "IdleTapComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9010, "IdleInComeComponent", "componentsDB entity set, levelUpCount float32, childrenDB entity set, Id int64"},
        {9011, "GarageSpotComponent", "componentsDB entity set, currentSelectId int32, childrenDB entity set, Id int64, unitId int64"},
        {9012, "GarageSpot", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, reachLevelConditon bool"},
        {9013, "MergeGridComponent", "componentsDB entity set, currentUnlockId int32, childrenDB entity set, Id int64, currentGroupUnlockId int32"},
        {9014, "MergeGrid", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9015, "MergeSurpriseRewardComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9016, "MergeDrawItemComponent", "componentsDB entity set, currentLowerLevel int32, childrenDB entity set, Id int64"},
        {9017, "MergeLevelComponent", "componentsDB entity set, currentCost float64, childrenDB entity set, Id int64"},
        {9018, "MergeLevelRewardComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9019, "EquipmentComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9020, "EquipSlot", "componentsDB entity set, equipmentType int32, childrenDB entity set, Id int64"},
        {9021, "QuestComponent", "componentsDB entity set, curQuestId int32, childrenDB entity set, Id int64, isUnlock bool"},
        {9022, "Quest", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isStart bool, isFinish bool, progress float64"},
        {9023, "ItemStashComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9024, "StatusEffectComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9025, "StatusEffect", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9026, "StatusEffectTimerComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9027, "FlyingObjectComponent", "componentsDB entity set, dailyTimes WrapDailyTimes object, childrenDB entity set, Id int64"},
        {9028, "FlyingObject", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, actionTimer WrapRepeatedRestTimer object"},
        {9029, "SideBarAdComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9030, "SideBarAd", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, freeTimeCount int32, featureComponentId int64"},
        {9031, "BeginnerGuideComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9032, "BeginnerGuide", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, currentId int32, isComplete bool"},
        {9033, "BeginnerGuideStep", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isComplete bool"},
        {9034, "ADItemComponent", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9035, "RateComponent", "componentsDB entity set, featureComponent WrapFeatureComponent object, childrenDB entity set, Id int64"},
        {9036, "WorldComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9037, "World", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9038, "WorldEnvironmentComponent", "componentsDB entity set, currentEnvironmentId int32, childrenDB entity set, Id int64, lastUnlockId int32, currentCompleteCount int32"},
        {9039, "WorldEnvironment", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isUnlock bool"},
        {9040, "WorldDictComponent", "componentsDB entity set, firstConfigId int32, childrenDB entity set, Id int64"},
        {9041, "WorldUnlockDictComponent", "componentsDB entity set, latestUnlockConfigId int32, childrenDB entity set, Id int64"},
        {9042, "WorkShopComponent", "componentsDB entity set, currentId int32, childrenDB entity set, Id int64"},
        {9043, "WorkShop", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9044, "StorageGridComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9045, "StorageGrid", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9046, "EquipStoreComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9047, "EquipStorePage", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9048, "EquipStoreItem", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9049, "RaceComponent", "componentsDB entity set, currentStageConfigId int32, childrenDB entity set, Id int64"},
        {9050, "Race", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isComplete bool"},
        {9051, "RaceRankComponent", "componentsDB entity set, currentRank int32, childrenDB entity set, Id int64, preRank int32, currentReward int32"},
        {9052, "RaceRank", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isStarted bool, isCompleted bool, hasRewarded bool, winCount int32"},
        {9053, "BagComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9054, "ItemCountComponent", "componentsDB entity set, count int32, childrenDB entity set, Id int64, max int32"},
        {9055, "TurntableComponent", "componentsDB entity set, hasUnlock bool, childrenDB entity set, Id int64, wrapFeatureComponent WrapFeatureComponent object, dailyTimes int32"},
        {9056, "LuckyTurntable", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9057, "ChapterComponent", "componentsDB entity set, currentChapterId int32, childrenDB entity set, Id int64"},
        {9058, "Chapter", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {9059, "StageComponent", "componentsDB entity set, currentStageConfigId int32, childrenDB entity set, Id int64"},
        {9060, "Stage", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isComplete bool, currentSubStageId int32"},
        {9061, "SubStage", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isComplete bool"},
        {9062, "RankingComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {9063, "Rank", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, rank int32, oldRank int32, score int32, getRewardCount int32"},
        {9064, "PetrolComponent", "componentsDB entity set, isActive bool, childrenDB entity set, Id int64, count int32"},
        {9065, "CityEscapeComponent", "componentsDB entity set, currentId int32, childrenDB entity set, Id int64, curProgress int32, canShow bool"},
        {9066, "CityEscape", "componentsDB entity set, configId int32, childrenDB entity set, Id int64, isComplete bool"},
        {9067, "GuideComponent", "curId int32, componentsDB entity set, childrenDB entity set, Id int64"},
        {9068, "MergeGridGroup", "componentsDB entity set, configId int32, childrenDB entity set, Id int64"},
        {10001, "DBComponent", "componentsDB entity set, childrenDB entity set, Id int64"},
        {10002, "DBCollection", "componentsDB entity set, typeName string, childrenDB entity set, Id int64, childDict map int64 to entity"},
};

// What this game saves beyond the rows above. Members are only ever appended after a class's
// last one, so a record of the shorter form still reads (its new members as zero).
struct Appended {
    // Must equal the tag of a row. An entry whose tag matches none is passed over without any
    // failure, so its members would simply go unchecked.
    int tag;
    // Same syntax as the member text of a row, because the same parser reads it.
    std::string_view members;
};
// The additions go behind the row's own members and raise the count byte. MergeGrid (9014) has
// four members in its row, so boxGiftId becomes the fifth and the count is 5.
// MergeLevelRewardComponent (9018) has three, so hasPendingReward is the fourth and newPartIds the
// fifth. A further member of either class belongs at the end of its text: put earlier, it would
// shift the values that existing saves already hold at those places.
inline constexpr Appended AppendedMembers[] = {
        {9014, "boxGiftId int32"},                                // a gift box lying on the cell
        {9018, "hasPendingReward bool, newPartIds set of int32"}, // an unclaimed new-part reward
};

// A member saved under another name: the same byte at the same place.
struct Renamed {
    // Limits the rename to one class, so a member of the same name in another row keeps its name.
    int tag;
    // The name as the row spells it, matched in full. If it matches no member, nothing is renamed
    // and the row's own name stays the expected one. Renames are applied before the appended
    // members are added, so an appended member can't be renamed from here.
    std::string_view from;
    // The name the game's class declares and the one the dump of a record must show. The wire type
    // and position still come from the row.
    std::string_view to;
};
// Member names aren't part of a record, so a rename leaves the bytes of existing saves as they
// are. For tag 2022 the expected list becomes componentsDB, hasApplied, childrenDB, Id, with the
// second value still a bool. Changing a member's type or place is not a rename and can't be
// expressed in this table.
inline constexpr Renamed RenamedMembers[] = {
        {2022, "hasPurchased", "hasApplied"},
};

// Classes of the table the game does not build yet, one a line; a class that arrives leaves it.
inline constexpr std::array<int, 0> NotYetBuilt{};

} // namespace SaveClassTable
