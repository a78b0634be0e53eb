#include "merge/MergeBoardComponents.h"

#include "core/LogPrinter.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"

#include <string>

namespace Quarvel {

void MergeBoardComponents::AddAtCreation(MergeGridComponent& board) {
    board.AddComponent<MergeLevelComponent>();
    board.AddComponent<MergeDrawItemComponent>();
}

void MergeBoardComponents::AfterLoad(MergeGridComponent&) {}

void MergeBoardComponents::PlaceOrphan(MergeGridComponent& board, Item& part) {
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(board);
    if (found && GridSystem::AddItem(*grid, &part)) return;
    LogPrinter::Warning("MergeGridComponent: no empty cell for the part " + std::to_string(part.configId) +
                        " of a dropped cell");
}

} // namespace Quarvel
