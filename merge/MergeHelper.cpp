#include "merge/MergeHelper.h"

#include "merge/MergeCarReads.h"

#include <algorithm>

namespace Quarvel {

int32_t MergeHelper::GetMaxEquipLevel(const MergeGridComponent& board) {
    return std::max(MergeCarReads::MaxBaseLevel(board), 1);
}

} // namespace Quarvel
