#pragma once
// The slot machine's symbols: the weighted draw of three, and what a result of three repeats.
#include "tables/rows/GuideRows.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Quarvel {

enum class DuplicateType : int32_t { None = 0, TwoSame = 1, AllSame = 2 };

struct DuplicateResult {
    bool HasDuplicate = false;
    int32_t DuplicateNumber = -1;
    Quarvel::DuplicateType DuplicateType = Quarvel::DuplicateType::None;
    int32_t DuplicateMulNumber = 0; // the odd symbol of a pair
    int32_t index1 = 0;             // the pair's reels, ascending
    int32_t index2 = 0;
    bool operator==(const DuplicateResult&) const = default;
};

using TigerResult = std::array<int32_t, 3>;

class TigerMachineHelper {
public:
    static const std::vector<DocTigerMachine>& GetTigerMachines();
    // The first row in file order of that type, or by that Index; nullptr when none.
    static const DocTigerMachine* GetDocTigerMachine(TigerRewardType type);
    static const DocTigerMachine* GetDocTigerMachine(int32_t index);
    static std::optional<TigerResult> GetTigerResult(bool isFirst, bool isEscape);
    static std::optional<TigerResult> GetTigerAdResult(bool isEscape);
    // Three independent draws of a row's Index by the column the flags pick; none when that
    // column has no positive weight.
    static std::optional<TigerResult> GetWeightedResult(bool useAdWeight, bool isFirst, bool isEscape);
    // The weight column the flags pick.
    static int32_t PickWeight(const DocTigerMachine& row, bool useAdWeight, bool isFirst, bool isEscape);
    // One row's Index drawn evenly among the rows; 0 when there is none.
    static int32_t GetUniformIndex();
    static DuplicateResult CheckDuplicates(const TigerResult& results);
};

} // namespace Quarvel
