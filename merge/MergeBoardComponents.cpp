/*
 * Gives the board its companion components, at creation and again after a load, and finds a place
 * for a part whose cell was dropped.
 */
#include "merge/MergeBoardComponents.h"

#include "core/LogPrinter.h"
#include "merge/dormant/AutoMergeComponent.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "merge/MergeLevelRewardComponent.h"

#include <string>

namespace Quarvel {

void MergeBoardComponents::AddAtCreation(MergeGridComponent& board) {
    board.AddComponent<MergeLevelComponent>();
    board.AddComponent<MergeLevelRewardComponent>();
    board.AddComponent<MergeDrawItemComponent>();
    board.AddComponent<AutoMergeComponent>();
    board.AddComponent<ItemStashComponent>();
}

void MergeBoardComponents::AfterLoad(MergeGridComponent& board) {
    // Removed first, so a loaded board starts with a fresh component and not with one left from
    // before.
    board.RemoveComponent<AutoMergeComponent>();
    board.AddComponent<AutoMergeComponent>();
    // A board saved before the stash existed gets an empty one.
    if (board.GetComponent<ItemStashComponent>() == nullptr) board.AddComponent<ItemStashComponent>();
}

void MergeBoardComponents::PlaceOrphan(MergeGridComponent& board, Item& part) {
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(board);
    // AddItem makes the part a child of its new cell, which saves it from being disposed with the
    // old one.
    if (found && GridSystem::AddItem(*grid, &part)) return;
    auto* stash = board.GetComponent<ItemStashComponent>();
    // The load places orphans before it calls AfterLoad, so an old board may still lack its stash
    // here.
    if (stash == nullptr) stash = board.AddComponent<ItemStashComponent>();
    LogPrinter::Warning("MergeGridComponent: the board is full; the part " + std::to_string(part.configId) +
                        " of a dropped cell goes to the stash");
    ItemStashComponentSystem::ItemEnqueue(*stash, part);
}

} // namespace Quarvel
