#pragma once
// The player's one-time progress flags and the sets of ids recorded per kind (the item ids ever
// produced by a merge). Flags are only ever set by the game; ids only added.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

enum class GameStatsType : int32_t {
    HasEnterGame = 0,
    HasRate = 1,
    HasCreatCar = 2,
    HasGotItem = 3,
    HasEquipWeapon = 4,
    HasEnterRace = 5,
    HasClickMergeReward = 6,
    HasEnterGarage = 7,
    HasFinishSpeedUp = 8,
    HasOpenSlew = 9,
    HasSlew = 10,
    HasSelectChapter = 11,
    HasEnterEscape = 12,
    HasOpenEnterChapter = 13,
    HasGoStage = 14,
    EscapeGuide = 15,
    HasClickRearWingPage = 16,
    HasEquipRefitItem = 17,
    HasBuyRefitItem = 18,
    HasSpinTiger = 19,
    HasGear = 20,
    HasFinishQuest = 21,
};

class GameStatsComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(GameStatsComponent)

public:
    // A key is present only once its flag was added.
    OrderedDict<int32_t, bool> boolDict;
    OrderedDict<int32_t, OrderedHashSet<int32_t>> existDict;

    KIV_SAVED(9001, &GameStatsComponent::componentsDB, &GameStatsComponent::boolDict, &GameStatsComponent::childrenDB,
              &GameStatsComponent::Id, &GameStatsComponent::existDict)
};

class GameStatsComponentSystem {
public:
    // False when the type has no entry.
    static bool GetBool(const GameStatsComponent& self, GameStatsType type);
    // Adds the type as true when it has no entry; an existing entry is left as it is.
    static void SetBool(GameStatsComponent& self, GameStatsType type);
    // Adds the type as false when it has no entry; true when it added one.
    static bool TryAddBool(GameStatsComponent& self, GameStatsType type);
    static void ResetBool(GameStatsComponent& self, GameStatsType type);

    static void SetExist(GameStatsComponent& self, GameStatsType type, int32_t value);
    static bool GetExist(const GameStatsComponent& self, GameStatsType type, int32_t value);
};

} // namespace Quarvel
