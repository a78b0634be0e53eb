/*
 * Draws three symbols from the loaded table and reads what a result repeats. The public draws set
 * the flags, PickWeight turns the flags into a weight column, and GetWeightedResult builds its
 * candidates once and draws from them three times. CheckDuplicates works on a finished result and
 * needs no table.
 */
#include "guides/TigerMachineHelper.h"

#include "core/ProbabilityHelper.h"
#include "core/RandomGenerator.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <stdexcept>

namespace Quarvel {

const std::vector<DocTigerMachine>& TigerMachineHelper::GetTigerMachines() {
    return TableConfigHelper::RequireLoaded<std::logic_error>("TigerMachineHelper: no tables").tables->TbTigerMachine.DataList();
}

const DocTigerMachine* TigerMachineHelper::GetDocTigerMachine(TigerRewardType type) {
    for (const DocTigerMachine& row : GetTigerMachines())
        if (row.RewardType == type) return &row;
    return nullptr;
}

const DocTigerMachine* TigerMachineHelper::GetDocTigerMachine(int32_t index) {
    for (const DocTigerMachine& row : GetTigerMachines())
        if (row.Index == index) return &row;
    return nullptr;
}

std::optional<TigerResult> TigerMachineHelper::GetTigerResult(bool isFirst, bool isEscape) {
    return GetWeightedResult(false, isFirst, isEscape);
}

std::optional<TigerResult> TigerMachineHelper::GetTigerAdResult(bool isEscape) { return GetWeightedResult(true, false, isEscape); }

// The first-spin flag outranks the other two: with isFirst set, FirstWeight is used whatever the
// advert and escape flags say.
int32_t TigerMachineHelper::PickWeight(const DocTigerMachine& row, bool useAdWeight, bool isFirst, bool isEscape) {
    if (isFirst) return row.FirstWeight;
    if (isEscape) return useAdWeight ? row.EscapeAdWeight : row.EscapeWeight;
    return useAdWeight ? row.AdWeight : row.Weight;
}

std::optional<TigerResult> TigerMachineHelper::GetWeightedResult(bool useAdWeight, bool isFirst, bool isEscape) {
    std::vector<int> weights;
    std::vector<int32_t> symbols;
    for (const DocTigerMachine& row : GetTigerMachines()) {
        const int32_t weight = PickWeight(row, useAdWeight, isFirst, isEscape);
        // A zero-weight row is left out of both lists, which grow together so that a drawn
        // position means the same row in each.
        if (weight == 0) continue;
        weights.push_back(weight);
        symbols.push_back(row.Index);
    }
    if (weights.empty()) return std::nullopt;
    TigerResult result{};
    // The candidates do not shrink between draws, so a symbol can repeat. A negative position
    // would become a huge size_t, and at() would throw instead of reading outside the list.
    for (int32_t& symbol : result) symbol = symbols.at(static_cast<size_t>(ProbabilityHelper::GetWeightedRandom(weights)));
    return result;
}

int32_t TigerMachineHelper::GetUniformIndex() {
    const auto& rows = GetTigerMachines();
    if (rows.empty()) return 0;
    return rows[static_cast<size_t>(RandomGenerator::RandomNumber(0, static_cast<int32_t>(rows.size())))].Index;
}

// Three equal symbols leave DuplicateMulNumber and both indexes at 0; three different ones leave
// DuplicateNumber at -1.
DuplicateResult TigerMachineHelper::CheckDuplicates(const TigerResult& r) {
    DuplicateResult out;
    if (r[0] == r[1] && r[1] == r[2]) {
        out.HasDuplicate = true;
        out.DuplicateNumber = r[0];
        out.DuplicateType = DuplicateType::AllSame;
        return out;
    }
    int32_t first = 0, second = 0;
    if (r[0] == r[1]) first = 0, second = 1;
    else if (r[1] == r[2]) first = 1, second = 2;
    else if (r[0] == r[2]) first = 0, second = 2;
    else return out;
    out.HasDuplicate = true;
    out.DuplicateNumber = r[static_cast<size_t>(first)];
    out.DuplicateType = DuplicateType::TwoSame;
    // The reel positions add up to 3, so subtracting the pair leaves the odd one. For {4, 7, 4}
    // the pair is 0 and 2, the odd reel is 3 - 0 - 2 = 1, and the value stored is 7.
    out.DuplicateMulNumber = r[static_cast<size_t>(3 - first - second)];
    out.index1 = first;
    out.index2 = second;
    return out;
}

} // namespace Quarvel
