#pragma once
// The components of the board, in their order, and where a part goes that lost its cell.
namespace Quarvel {

class Item;
class MergeGridComponent;

class MergeBoardComponents {
public:
    // A new board's components, in order.
    static void AddAtCreation(MergeGridComponent& board);
    // What a loaded board gets again: the components that are not saved.
    static void AfterLoad(MergeGridComponent& board);
    // The first empty cell takes the part; on a full board the stash does.
    static void PlaceOrphan(MergeGridComponent& board, Item& part);
};

} // namespace Quarvel
