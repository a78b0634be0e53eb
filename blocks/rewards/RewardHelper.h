#pragma once
// Pays reward rows to the player, scaled by the caller's multiplier: the one place that maps each
// reward kind to what receives it.
#include "tables/TableEnums.h"

#include <vector>

namespace Quarvel {

class EntityScene;
struct DocReward;

class RewardHelper {
public:
    // Pays one row; amount = max(0, Count x mul) in single precision. True when the row was paid
    // (None pays nothing and is true). A row that cannot be paid (a kind without payment, a
    // receiver that is missing or refuses, money beyond what a double holds) logs an error, pays
    // nothing and is false.
    static bool GetReward(EntityScene& scene, const DocReward& data, float mul);
    // Pays every row in order with the same multiplier; a row that cannot be paid is logged and
    // skipped, the others are paid. True when every row was paid.
    static bool GetRewards(EntityScene& scene, const std::vector<DocReward>& dataList, float mul);
    // The reward of the item's TbItemReward row; null for 0 or an item without one.
    static const DocReward* GetItemDocReward(int32_t configId);
    // One row chosen by Weight; throws std::out_of_range when no row can be chosen (weights that
    // sum to 0 or less).
    static const DocReward& GetWeightedRandomReward(const std::vector<DocReward>& dataList);
};

} // namespace Quarvel
