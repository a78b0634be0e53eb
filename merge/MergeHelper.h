#pragma once
// The rules of the merge board.
#include <cstdint>

namespace Quarvel {

class MergeGridComponent;

class MergeHelper {
public:
    // The highest part level in the car's base slots, at least 1.
    static int32_t GetMaxEquipLevel(const MergeGridComponent& board);
};

} // namespace Quarvel
