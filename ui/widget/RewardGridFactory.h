#pragma once
// Builds a reward cell's view on a pooled object; the object goes back to the pool when the view
// is destroyed.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "tables/rows/SharedRows.h"

#include <string>

namespace Platform {
class Node;
}

namespace Quarvel {

class ESRewardGrid;

class RewardGridFactory {
public:
    static constexpr const char* Key = "ES_RewardGrid";
    static KivTask<> NewRewardGrid(Ref<ESRewardGrid> cell, std::string path, Platform::Node* parent, DocReward reward);
};

} // namespace Quarvel
